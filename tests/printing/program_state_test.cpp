// One test leaves state behind, the next must not see it. Meaningful when
// both run in one process, as the whole binary runs them
// (ProgramState.NothingCarriesOverInOneProcess in CMakeLists.txt).
#include <gtest/gtest.h>

#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "process/clock.h"
#include "support/environment_guard.h"
#include "terminal/backend.h"
#include "terminal/headless.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"

namespace {

TEST(ProgramStateReset, AnEarlierTestLeavesItsBackendPrinterAndFlags) {
    // A wait with no backend leaves the stand-in an Esc to give.
    tv::backend().wait_for_input(1);
    tv::use_headless();
    tv::set_output_position(9, 40);
    tv::write_text("left", 0x1F);
    tv::manual_clock.ms = 123456;
    tv::use_capture_printer();
    tv::set_printer_stall_limit(20);
    tv::terminal_state.display_flags.slow = true;
    tv::job_paper.width = 3;
    const tvtest::EnvironmentGuard printer("TORVEL_PRINTER", "/dev/stdout");
    tv::choose_printer_from_environment();
    EXPECT_TRUE(tv::printer_is_standard_output());
}

TEST(ProgramStateReset, TheNextStartsAsAFreshRun) {
    // The quiet stand-in, and the system's clock, not a clock a test moved.
    EXPECT_FALSE(tv::backend().interactive());
    EXPECT_EQ(tv::poll_key(), 0);  // no Esc of an earlier wait
    EXPECT_EQ(tv::terminal_state.output_row, 1);
    EXPECT_EQ(tv::terminal_state.output_col, 1);
    EXPECT_EQ(tv::terminal_state.screen.cells[8][39], tv::Cell{});
    EXPECT_FALSE(tv::manual_clock.on);
    EXPECT_EQ(tv::printer_sink(), nullptr);
    EXPECT_FALSE(tv::printer_is_standard_output());
    EXPECT_EQ(tv::terminal_state.display_flags, tv::DisplayFlags{});
    EXPECT_EQ(tv::job_paper.width, tv::JobPaper{}.width);
}

}  // namespace
