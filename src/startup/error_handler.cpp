#include "startup/error_handler.h"

#include "base/settings.h"
#include "files/files.h"
#include "printerport/printer_port.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "terminal/backend.h"
#include "terminal/key_prompt.h"
#include "terminal/screen.h"
#include "ui/long_message.h"
#include "ui/windows.h"

namespace tv {

namespace {

// The closing line, printed after the program ended: the message without
// its request for a key, and what the system said when it said more than
// the code.
std::string closing_line(const ProgramError& error, const std::string& message) {
    const std::string detail = error.what();
    const std::string said = without_key_prompt(message);
    if (error.told_in_detail || detail.empty() || detail == "error " + std::to_string(error.code)) return said;
    return said + " (" + detail + ")";
}

}  // namespace

void general_error_handler(const ProgramError& error) {
    const std::string message = error_message(error);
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
    // Words of the printer's own may be longer than a row, and in UTF-8.
    if (error.told_in_detail) tell_in_rows(without_key_prompt(message));
    else tell(message);
    empty_page_buffer();
    empty_letter_cache();
    close_all_files();
    // Printing at once has no menu to go back to: the run ends, and says
    // it failed.
    if (settings.go_mode) throw ProgramExit{1, closing_line(error, message)};
}

}  // namespace tv
