// The screen model and its primitive operations. The three writers keep
// the observable differences of their video-memory ancestors: the fast
// writer stores every byte and runs on into the next row, the slow writer
// goes cell by cell through the cursor (and may keep a cell's colours), the
// snow-safe writer stops at a character 0.
#include "terminal/screen.h"

#include <algorithm>

#include "process/clock.h"
#include "process/termination_request.h"
#include "terminal/backend.h"
#include "terminal/terminal_state.h"

namespace tv {

namespace {

constexpr int cell_count = screen_rows * screen_cols;

// The terminal is brought up to date at most this often while polling.
constexpr std::int64_t present_interval_ms = 33;
// How long wait_key sleeps between polls when nothing arrives; the screen
// does not change while it waits, so this only bounds the wake-ups.
constexpr int wait_slice_ms = 250;

bool on_screen(int row, int col) { return row >= 1 && row <= screen_rows && col >= 1 && col <= screen_cols; }

// Linear cell index of a 1-based position; a text written straight into
// video memory runs on past column 80 into the next row.
int linear_index(int row, int col) { return (row - 1) * screen_cols + (col - 1); }

// Stores every byte, code 0 included. Cells before the first or past the
// last cell of the screen are skipped, never written.
void fast_writer(std::string_view text, int row, int col, std::uint8_t attr) {
    const long first = linear_index(row, col);
    const long skip = first < 0 ? -first : 0;  // cells before the screen
    const long end = std::min<long>(first + static_cast<long>(text.size()), cell_count);
    Cell* cells = &terminal_state.screen.cells[0][0];
    for (long index = first + skip; index < end; ++index)
        cells[index] = Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(index - first)]), attr};
}

// As the fast writer, but a character 0 ends the text.
void snow_safe_writer(std::string_view text, int row, int col, std::uint8_t attr) {
    auto end = text.find('\0');
    fast_writer(text.substr(0, end), row, col, attr);
}

// One character at a time: moves the cursor to the cell, writes the
// character with the attribute (or, with attribute 0, the character alone),
// wraps at column 80; the cursor stays on the last character written.
void slow_writer(std::string_view text, int row, int col, std::uint8_t attr) {
    int index = linear_index(row, col);
    Cell* cells = &terminal_state.screen.cells[0][0];
    for (unsigned char ch : text) {
        if (index >= cell_count) return;
        if (index >= 0) {
            terminal_state.screen.cursor_row = index / screen_cols + 1;
            terminal_state.screen.cursor_col = index % screen_cols + 1;
            Cell& cell = cells[index];
            cell.ch = ch;
            if (attr != 0) cell.attr = attr;
        }
        ++index;
    }
}

void present_now() {
    // A program asked to end only finishes its printer job: the terminal,
    // perhaps gone or no longer its own (stopped and ended from the shell,
    // where a write would stop it again), is left alone.
    if (termination_requested()) return;
    backend().present(terminal_state.screen);
    terminal_state.presented = true;
    terminal_state.last_present_ms = now_ms();
}

}  // namespace

void set_output_position(int row, int col) {
    terminal_state.output_row = row;
    terminal_state.output_col = col;
}

void write_text(std::string_view text, std::uint8_t attr) {
    if (text.empty()) return;
    if (terminal_state.display_flags.slow)
        slow_writer(text, terminal_state.output_row, terminal_state.output_col, attr);
    else if (terminal_state.display_flags.snow)
        snow_safe_writer(text, terminal_state.output_row, terminal_state.output_col, attr);
    else fast_writer(text, terminal_state.output_row, terminal_state.output_col, attr);
    terminal_state.output_col += static_cast<int>(text.size());
}

void set_border(int colour) { terminal_state.screen.border = colour; }

void hide_cursor() { terminal_state.screen.cursor_visible = false; }

void place_cursor(int row, int col) {
    terminal_state.screen.cursor_row = row;
    terminal_state.screen.cursor_col = col;
}

void show_cursor(bool insert_mode) {
    if (terminal_state.display_flags.mono_cursor) {
        terminal_state.screen.cursor_start = insert_mode ? 0 : 11;
        terminal_state.screen.cursor_end = 12;
    } else {
        terminal_state.screen.cursor_start = insert_mode ? 4 : 6;
        terminal_state.screen.cursor_end = insert_mode ? 9 : 7;
    }
    terminal_state.screen.cursor_visible = true;
}

void reset_present_clock() {
    terminal_state.presented = false;
    terminal_state.last_present_ms = 0;
}

void keep_screen_shown() {
    const std::int64_t now = now_ms();
    // A clock that went back means a different clock: present at once.
    if (!terminal_state.presented || now - terminal_state.last_present_ms >= present_interval_ms ||
        now < terminal_state.last_present_ms)
        present_now();
}

int poll_key() {
    keep_screen_shown();
    // A request to end the program (an ending signal while a printer job
    // is finished) answers every prompt with Esc, so none holds it up.
    if (termination_requested()) return 27;
    int code = backend().read_key();
    if (code == 255) return 0;
    if (code == 17) return 27;
    return code;
}

int wait_key() {
    present_now();
    for (;;) {
        int code = poll_key();
        if (code != 0) return code;
        backend().wait_for_input(wait_slice_ms);
    }
}

void beep() {
    if (terminal_state.display_flags.sound) backend().bell();
}

Cell read_cell() {
    if (!on_screen(terminal_state.screen.cursor_row, terminal_state.screen.cursor_col)) return Cell{};
    return terminal_state.screen.cells[terminal_state.screen.cursor_row - 1][terminal_state.screen.cursor_col - 1];
}

void write_cell(std::uint8_t ch, std::uint8_t attr) {
    if (!on_screen(terminal_state.screen.cursor_row, terminal_state.screen.cursor_col)) return;
    Cell& cell =
        terminal_state.screen.cells[terminal_state.screen.cursor_row - 1][terminal_state.screen.cursor_col - 1];
    if (ch != 0) cell.ch = ch;
    if (attr != 0) cell.attr = attr;
}

VideoProbe probe_video() {
    return VideoProbe{terminal_state.screen.video_mode, terminal_state.screen.cursor_start,
                      terminal_state.screen.cursor_end};
}

void set_text_mode() {
    for (auto& row : terminal_state.screen.cells)
        for (auto& cell : row) cell = Cell{' ', 0x07};
}

bool probe_ega_mono() { return false; }

}  // namespace tv
