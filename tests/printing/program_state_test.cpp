// One test leaves state behind, the next must not see it. Meaningful when
// both run in one process, as the whole binary runs them
// (ProgramState.NothingCarriesOverInOneProcess in CMakeLists.txt).
#include <gtest/gtest.h>

#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "process/clock.h"
#include "terminal/backend.h"
#include "terminal/headless.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"

namespace {

TEST(ProgramStateReset, AnEarlierTestLeavesItsBackendPrinterAndFlags) {
    tv::use_headless();
    tv::manual_clock.ms = 123456;
    tv::use_capture_printer();
    tv::set_printer_stall_limit(20);
    tv::terminal_state.display_flags.slow = true;
    tv::job_paper.width = 3;
    SUCCEED();
}

TEST(ProgramStateReset, TheNextStartsAsAFreshRun) {
    // The quiet stand-in, and the system's clock, not a clock a test moved.
    EXPECT_FALSE(tv::backend().interactive());
    EXPECT_FALSE(tv::manual_clock.on);
    EXPECT_EQ(tv::printer_sink(), nullptr);
    EXPECT_EQ(tv::terminal_state.display_flags, tv::DisplayFlags{});
    EXPECT_EQ(tv::job_paper.width, tv::JobPaper{}.width);
}

}  // namespace
