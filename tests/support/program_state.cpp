// Every test starts, and ends, with the program's state as a fresh run has
// it: no backend (the quiet stand-in), the system's clock, no printer
// and the usual stall limit, no open file, blank settings and screen, and
// the caches of the rooms the test binary links emptied. So a test binary
// run whole behaves as each test run alone, and a test that fails early
// leaves nothing behind for the next.
#include <gtest/gtest.h>

#include "base/print_file.h"
#include "base/settings.h"
#include "files/files.h"
#if __has_include("process/clock.h")
#include "process/clock.h"
#endif
#if __has_include("terminal/screen.h")
#include "terminal/screen.h"
#endif
#if __has_include("printerport/printer_port.h")
#include "printerport/printer_port.h"
#endif
#if __has_include("ui/field_editor.h")
#include "ui/field_editor.h"
#include "ui/file_picker.h"
#endif
#if __has_include("printing/page_composition.h")
#include "printing/option_wording.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "printing/page_selection.h"
#endif
#if __has_include("startup/command_line.h")
#include "startup/command_line.h"
#endif

namespace {

void reset_program_state() {
#if __has_include("printerport/printer_port.h")
    tv::reset_printer_port();
#endif
    tv::reset_files();
#if __has_include("process/clock.h")
    tv::manual_clock = tv::ManualClock{};
#endif
#if __has_include("terminal/screen.h")
    tv::reset_terminal();
#endif
    tv::settings = tv::Settings{};
    tv::command_file_typed.clear();
#if __has_include("ui/field_editor.h")
    tv::font_list = tv::FileList{};
    tv::print_file_list = tv::FileList{};
#endif
#if __has_include("printing/page_composition.h")
    tv::empty_page_buffer();
    tv::empty_letter_cache();
    tv::paper_position = 0;
    tv::option_wording = tv::command_line_wording;
    tv::sheets_fed = 0;
    tv::page_selection = tv::PageSelection{};
#endif
#if __has_include("startup/command_line.h")
    tv::command_tail.clear();
#endif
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
