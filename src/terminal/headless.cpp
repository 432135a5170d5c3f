// The headless twin of the terminal that tests drive.
#include "terminal/headless.h"

#include <stdexcept>

#include "process/clock.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"

namespace tv {

void HeadlessBackend::present(const Screen&) { ++presents; }

// Runs the action for each headless_action code at the front of the script, even when no action is
// set, so a script that ends in action codes reads as no key (0).
int HeadlessBackend::read_key() {
    while (!keys.empty() && keys.front() == headless_action) {
        keys.pop_front();
        if (action) action();
    }
    if (keys.empty()) return 0;
    int code = keys.front();
    keys.pop_front();
    return code;
}

// The clock moves before the check, so the wait that ends a test still advances time by ms.
void HeadlessBackend::wait_for_input(int ms) {
    manual_clock.ms += ms;
    if (keys.empty()) throw KeysRanOut{};
}

void HeadlessBackend::show_picture(const Picture& picture) {
    pictures.push_back(picture);
    picture_up = true;
}

void HeadlessBackend::bell() { ++beeps; }

void HeadlessBackend::note(std::string_view line) { notes.emplace_back(line); }

HeadlessBackend& use_headless() {
    static HeadlessBackend twin;
    // Reassigning the static twin clears the script, counters and pictures of the previous test,
    // while keeping the address that set_backend holds.
    twin = HeadlessBackend{};
    use_manual_clock();
    set_backend(&twin);
    terminal_state.screen = Screen{};  // blank cells in attribute 7
    terminal_state.output_row = 1;
    terminal_state.output_col = 1;
    reset_present_clock();
    return twin;
}

std::string screen_row_text(int row) {
    const auto& cells = terminal_state.screen.cells[row - 1];
    std::string text(screen_cols, ' ');
    for (int c = 0; c < screen_cols; ++c) text[c] = static_cast<char>(cells[c].ch);
    return text;
}

std::uint8_t screen_attr(int row, int col) { return terminal_state.screen.cells[row - 1][col - 1].attr; }

}  // namespace tv
