// Every test starts, and ends, with the program's state as a fresh run has
// it: no backend (the quiet stand-in), the system's clock, no printer
// and the usual stall limit, no open file, blank settings and screen, and
// each room's state record that the test binary links put back by the
// room's own reset. So a test binary run whole behaves as each test run
// alone, and a test that fails early leaves nothing behind for the next.
#include <gtest/gtest.h>

#include "base/print_file.h"
#include "base/settings.h"
#include "files/files.h"
#if __has_include("process/clock.h")
#include "process/clock.h"
#include "process/fatal_signals.h"
#include "process/termination_request.h"
#endif
#if __has_include("terminal/terminal_state.h")
#include "terminal/terminal_state.h"
#endif
#if __has_include("printerport/printer_port.h")
#include "printerport/printer_port.h"
#endif
#if __has_include("ui/ui_state.h")
#include "ui/ui_state.h"
#endif
#if __has_include("printing/printing_state.h")
#include "printing/printing_state.h"
#endif
#if __has_include("printsetup/print_setup_state.h")
#include "printsetup/print_setup_state.h"
#endif
#if __has_include("sheetview/sheet_view_state.h")
#include "sheetview/sheet_view_state.h"
#endif
#if __has_include("fontedit/font_editor_state.h")
#include "fontedit/font_editor_state.h"
#endif
#if __has_include("startup/startup_state.h")
#include "startup/startup_state.h"
#endif
#if __has_include("cupsfilter/filter_state.h")
#include "cupsfilter/filter_state.h"
#endif

namespace {

// One call a room, the rooms above first (they close their files before
// the files room forgets them). A room the test binary does not link is
// left out.
void reset_program_state() {
#if __has_include("process/clock.h")
    // First: a request noted would end the test binary as the job closes.
    tv::clear_termination_request();
    tv::defer_ending_signals(false);
#endif
#if __has_include("cupsfilter/filter_state.h")
    tv::cups::reset_filter_state();
#endif
#if __has_include("startup/startup_state.h")
    tv::reset_startup_state();
#endif
#if __has_include("fontedit/font_editor_state.h")
    tv::reset_font_editor_state();
#endif
#if __has_include("printsetup/print_setup_state.h")
    tv::reset_print_setup_state();
#endif
#if __has_include("sheetview/sheet_view_state.h")
    tv::reset_sheet_view_state();
#endif
#if __has_include("printing/printing_state.h")
    tv::reset_printing_state();
#endif
#if __has_include("ui/ui_state.h")
    tv::reset_ui_state();
#endif
#if __has_include("printerport/printer_port.h")
    tv::reset_printer_port();
#endif
    tv::reset_files();
#if __has_include("process/clock.h")
    tv::manual_clock = tv::ManualClock{};
#endif
#if __has_include("terminal/terminal_state.h")
    tv::reset_terminal_state();
#endif
    tv::settings = tv::Settings{};
    tv::command_file_typed.clear();
}

struct ProgramStateReset : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { reset_program_state(); }
    void OnTestEnd(const ::testing::TestInfo&) override { reset_program_state(); }
};

// Installed before main runs; the test framework owns the listener.
const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
    return true;
}();

}  // namespace
