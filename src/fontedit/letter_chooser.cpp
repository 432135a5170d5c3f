/*
 * Lays out letters 1 to letter_count in rows of 19 cells, each 4 columns wide, with letter rows
 * two screen lines apart and ruled lines between them. letter_chooser runs the key loop and writes
 * the chosen index straight into font_editor.editing.letter_index. chooser_step treats the last
 * row as indexes 210 to 222, which explains the constants 12, 190 and 209.
 */
#include "fontedit/letter_chooser.h"

#include <string>

#include "base/settings.h"
#include "files/files.h"
#include "fontedit/font_editing.h"
#include "fontedit/font_editor_state.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/windows.h"

namespace tv {

namespace {

constexpr int per_row = 19;
constexpr int last_row_first = 210;  // the first index on row 25

// Index 1 lands at row 3, column 3; index 20 starts the next row at row 5, column 3.
int cell_row(int i) { return (i - 1) / per_row * 2 + 3; }
int cell_col(int i) { return (i - 1) % per_row * 4 + 3; }
bool on_last_row(int i) { return i >= last_row_first; }

std::string cell_text(int i) { return std::string{' ', static_cast<char>(letter_code(i)), ' '}; }

void draw_cell(int i, bool highlighted) {
    write_at(cell_row(i), cell_col(i), cell_text(i),
             highlighted ? static_cast<std::uint8_t>(settings.colours.cursor | 0x80) : settings.colours.menu);
}

// A line of the grid between two rows of letters: 19 pieces of a
// junction and three horizontal lines; on the bottom line (row 24) the
// pieces past the last row's letters join upwards only.
std::string rule_line(char first, bool bottom) {
    std::string line;
    for (int piece = 1; piece <= per_row; ++piece) {
        const char junction = piece == 1 ? first : bottom && piece >= 15 ? '\xC1' : '\xC5';
        line += junction;
        line += "\xC4\xC4\xC4";
    }
    return line;
}

void draw_chooser() {
    const std::uint8_t menu = settings.colours.menu;
    write_at(1, 2, "Select a letter with the arrow keys. Press <Enter> to edit, <Esc> to exit.", menu);
    std::string top;
    for (int piece = 1; piece <= per_row; ++piece) top += piece == 1 ? "\xDA\xC4\xC4\xC4" : "\xC2\xC4\xC4\xC4";
    write_at(2, 2, top + "\xBF", menu);
    // Ruled lines take the even rows 4 to 24, between the letter rows on odd rows 3 to 25.
    for (int row = 4; row <= 24; row += 2)
        write_at(row, 2, rule_line('\xC3', row == 24) + (row == 24 ? "\xD9" : "\xB4"), menu);
    for (int first = 1; first <= letter_count; first += per_row) {
        std::string line;
        // The inner loop stops at letter_count, so the last row is short.
        for (int i = first; i < first + per_row && i <= letter_count; ++i) line += "\xB3" + cell_text(i);
        write_at(cell_row(first), 2, line + "\xB3", menu);
    }
    draw_cell(font_editor.editing.letter_index, true);
}

}  // namespace

int chooser_step(int i, int k) {
    switch (k) {
        case key::right:
        case key::tab:
            // Right from a row's last cell wraps to its first cell: 19 gives 1, and 222 gives 210.
            if (!on_last_row(i) && (i - 1) % per_row == 18) return i - 18;
            if (on_last_row(i) && (i - 1) % per_row == 12) return i - 12;
            return i + 1;
        case key::left:
        case key::shift_tab:
        case key::backspace:
            // Left from a row's first cell wraps to that row's last cell.
            if ((i - 1) % per_row == 0) return on_last_row(i) ? i + 12 : i + 18;
            return i - 1;
        case key::up:
            // Up from columns 1 to 13 of the top row goes to the last row (1 gives 210). Columns
            // 14 to 19 have no cell there, so they go to the row above it (14 gives 204). Down
            // mirrors this.
            if (i < 14) return i + 209;
            if (i <= 19) return i + 190;
            return i - 19;
        case key::down:
            if (i > 209) return i - 209;
            if (i >= 204) return i - 190;
            return i + 19;
        case key::home: return 1;
        case key::end: return letter_count;
        default: return 0;
    }
}

bool letter_chooser() {
    hide_cursor();
    draw_chooser();
    for (;;) {
        const int k = wait_key();
        int& index = font_editor.editing.letter_index;
        if (k == key::enter) return true;
        if (k == key::esc) {
            close_all_files();
            return false;
        }
        int next = chooser_step(index, k);
        // Only codes below 256 are looked up as typed characters. A key that neither moves nor
        // names a letter beeps.
        if (next == 0 && k < 256) next = letter_index_of(k);
        if (next == 0) {
            beep();
            continue;
        }
        // The old cell is unhighlighted before the new one is highlighted.
        draw_cell(index, false);
        index = next;
        draw_cell(index, true);
    }
}

}  // namespace tv
