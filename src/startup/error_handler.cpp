#include "startup/error_handler.h"

#include "base/settings.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/key_prompt.h"
#include "platform/printer_port.h"
#include "platform/screen.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "ui/windows.h"

namespace tv {

namespace {

// The closing line, printed after the program ended: the message without
// its request for a key, and what the system said when it said more than
// the code.
std::string closing_line(const ProgramError& error, const std::string& message) {
    const std::string detail = error.what();
    const std::string said = without_key_prompt(message);
    if (detail.empty() || detail == "error " + std::to_string(error.code)) return said;
    return said + " (" + detail + ")";
}

}  // namespace

void general_error_handler(const ProgramError& error) {
    const std::string message = error_message(error.code, error.location, error.what());
    printer_abandon();
    beep();
    // Without a terminal nobody sees a window: the closing line, which
    // carries the detail, is the one report.
    if (!backend().interactive()) {
        empty_page_buffer();
        empty_letter_cache();
        close_all_files();
        throw ProgramExit{1, closing_line(error, message)};
    }
    if (error.code == 7) {
        clear_screen(0x07);
        show_message(message);
        show_cursor();
        close_all_files();
        throw ProgramExit{1, closing_line(error, message)};
    }
    tell(message);
    empty_page_buffer();
    empty_letter_cache();
    close_all_files();
    // Printing at once has no menu to go back to: the run ends, and says
    // it failed.
    if (settings.go_mode) throw ProgramExit{1, closing_line(error, message)};
}

}  // namespace tv
