/*
 * Mirrors the page being printed on the screen. show_page_text draws the first 23 slots of the
 * page buffer when a page starts. show_progress then redraws each character in the highlight
 * colour as the head prints it, sliding a long line's view so the printed position stays in column
 * 40.
 */
#include "printing/progress.h"

#include <algorithm>
#include <string>

#include "base/settings.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "printing/printing_state.h"
#include "terminal/screen.h"
#include "ui/windows.h"

namespace tv {

namespace {

constexpr int shown_rows = 23;

std::uint8_t highlight_colour() { return settings.mono ? settings.colours.message : settings.colours.heading; }

// Characters of a slot from position `from` (1-based), `count` of them,
// padded with blanks.
std::string slice(int slot, int from, int count) {
    // Slots are 1-based; positions outside the line come out as blanks.
    const std::string& line = printing_state.page_buffer.lines[static_cast<std::size_t>(slot - 1)];
    std::string out(static_cast<std::size_t>(count), ' ');
    for (int k = 0; k < count; ++k) {
        const int at = from + k;
        if (at >= 1 && at <= static_cast<int>(line.size()))
            out[static_cast<std::size_t>(k)] = line[static_cast<std::size_t>(at - 1)];
    }
    return out;
}

}  // namespace

void show_page_text() {
    set_output_position(25, 28);
    write_menu("Press any key to pause.");
    for (int r = 1; r <= shown_rows; ++r) {
        set_output_position(r, 1);
        write_menu(slice(r, 1, 80));
    }
}

void show_progress(int slot, int position, int code) {
    const int displayed = std::min(shown_rows, printing_state.job.lines);
    if (slot > displayed) return;
    const int longest = printing_state.page_buffer.longest;
    int column;
    bool scrolling = false;
    // With a 120-character longest line, position 30 shows at column 30, position 100 at
    // 100-120+80=60, and position 60 at column 40 with the view slid.
    if (position <= 40 || longest <= 80) {
        column = position;
    } else if (position > longest - 40) {
        column = position - longest + 80;
    } else {
        column = 40;
        scrolling = true;
    }
    // The slid view is redrawn only when the last shown slot prints, with the 39 characters before
    // the position highlighted.
    if (scrolling && slot == displayed) {
        for (int r = 1; r <= displayed; ++r) {
            set_output_position(r, 1);
            write_text(slice(r, position - 39, 39), highlight_colour());
            set_output_position(r, 40);
            write_menu(slice(r, position, 41));
        }
    }
    set_output_position(slot, column);
    write_text(std::string(1, static_cast<char>(code)), highlight_colour());
}

}  // namespace tv
