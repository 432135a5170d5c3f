#include "printing/printer_sending.h"

#include <cstdint>

#include "base/program_error.h"
#include "printerport/printer_port.h"
#include "printing/printer_codes.h"
#include "terminal/backend.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/windows.h"

namespace tv {

namespace {

// The printer took a byte no more: Enter tries the same byte again, Esc
// ends the program with what the printer said.
void not_responding_dialogue() {
    show_message("Printer is not responding. Correct, and press <Enter>.");
    hide_cursor();
    for (;;) {
        const int k = poll_key();
        if (k == key::enter) {
            restore_area();
            return;
        }
        if (k == key::esc) {
            const std::string why = printer_refusal();
            printer_abandon();
            leave_screen_clean();
            throw ProgramExit{
                1, "The printer did not respond" + (why.empty() ? "" : " (" + why + ")") + "; printing abandoned."};
        }
        if (k == 0) backend().wait_for_input(100);
    }
}

}  // namespace

void send_to_printer(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t done = 0;
    while (done < bytes.size()) {
        done += send_printer_bytes(data + done, bytes.size() - done);
        if (done < bytes.size()) not_responding_dialogue();  // then the same byte again
    }
}

void flush_printer() {
    for (;;) {
        keep_screen_shown();
        const PrinterWait w = printer_drain(50);
        if (w == PrinterWait::done) return;
        if (w == PrinterWait::not_responding) not_responding_dialogue();
    }
}

bool keep_pace_with_printer(bool (*between)(), int slice_ms) {
    for (;;) {
        const PrinterWait w = printer_keep_pace(slice_ms);
        if (w == PrinterWait::not_responding) {
            not_responding_dialogue();
            continue;
        }
        if (!between()) return false;
        if (w == PrinterWait::done) return true;
    }
}

void drop_unsent_graphics() {
    for (const std::string& call : printer_take_back()) {
        // A graphics line, ESC L n1 n2 and its columns (ESC * 33 n1 n2 and
        // 3 bytes a column for 24 pins), keeps only the carriage return,
        // line feed or paper feed sent with it.
        if (call.size() >= 4 && call[0] == esc && call[1] == 'L') {
            const std::size_t columns = static_cast<std::uint8_t>(call[2]) + 256u * static_cast<std::uint8_t>(call[3]);
            if (4 + columns <= call.size()) {
                send_to_printer(std::string_view(call).substr(4 + columns));
                continue;
            }
        }
        if (call.size() >= 5 && call[0] == esc && call[1] == '*' && call[2] == 33) {
            const std::size_t columns = static_cast<std::uint8_t>(call[3]) + 256u * static_cast<std::uint8_t>(call[4]);
            if (5 + 3 * columns <= call.size()) {
                send_to_printer(std::string_view(call).substr(5 + 3 * columns));
                continue;
            }
        }
        send_to_printer(call);
    }
}

}  // namespace tv
