/*
 * Draws the paper picture from fixed rows of dots and box characters, and puts the blinking
 * markers and the lines advice in its place. Because show_marker saves the cells under a marker
 * first, restoring that saved area removes the marker. The advice and the picture each blank the
 * rows of the other before drawing, so the two never share the screen.
 */
#include "printsetup/page_picture.h"

#include <string>

#include "base/settings.h"
#include "printsetup/setup_forms.h"
#include "ui/windows.h"

namespace tv {

namespace {

// Two lines of text as the printer lays them down: each letter's top faces
// the paper's right edge and a line runs down the sheet. A line is 13
// columns across; each letter 4 rows down, with one row between letters.
constexpr const char* top_line[] = {
    "           XX", "XXXXXXXXXXXXX", "XXXXXXXXXXXXX", "           XX",  // T
    " XXXXXXXXXXX ", "XX         XX", "XX         XX", " XXXXXXXXXXX ",  // O
};
// Drawn 18 columns left of the top line, which leaves 5 blank columns between the two 13-column
// lines.
constexpr const char* next_line[] = {
    "XXXXXXXXXXXXX", "      X      ", "      X      ", "XXXXXXXXXXXXX",  // H
    "X           X", "XXXXXXXXXXXXX", "XXXXXXXXXXXXX", "X           X",  // I
};

// The rows of the picture the letters stand on.
constexpr int letter_rows[] = {16, 17, 18, 19, 21, 22, 23, 24};

// Each 'X' becomes a full block and every other character a blank. Row i goes to letter_rows[i],
// so row 20 stays empty between the two letters.
void draw_text_line(const char* const (&rows)[8], int col) {
    for (int i = 0; i < 8; ++i) {
        std::string line;
        for (const char* dot = rows[i]; *dot; ++dot) line += *dot == 'X' ? '\xDB' : ' ';
        write_at(letter_rows[i], col, line, settings.colours.background);
    }
}

}  // namespace

void draw_page_picture() {
    const std::uint8_t attr = settings.colours.background;
    std::string edge;
    // The 25 pairs make a 50-column edge over columns 11 to 60, so the cross at 61 and the end at
    // 65 meet the tractor strip's sides.
    for (int i = 0; i < 25; ++i) edge += "\xC4 ";
    write_at(12, 11, edge + "\xC5 \xC4 \xB4", attr);  // ─ ... ┼ ─ ┤
    // Holes stand on odd rows only, 13 to 23.
    for (int row = 13; row <= 24; ++row) write_at(row, 61, row % 2 == 1 ? "\xB3 o \xB3" : "\xB3   \xB3", attr);
    draw_text_line(top_line, 37);
    draw_text_line(next_line, 19);
}

void show_marker(const Marker& marker) {
    const int length = static_cast<int>(marker.cells.size());
    // The saved area is one column by the marker's length, or its length by one row.
    if (marker.down) save_area(marker.col, marker.row, 1, length);
    else save_area(marker.col, marker.row, length, 1);
    const std::uint8_t blinking = settings.colours.background | 0x80;
    if (!marker.down) {
        write_at(marker.row, marker.col, marker.cells, blinking);
        return;
    }
    // Each cell of a downward marker goes on its own row.
    for (int i = 0; i < length; ++i) write_at(marker.row + i, marker.col, marker.cells.substr(i, 1), blinking);
}

void draw_lines_advice(int maximum) {
    const Settings& s = settings;
    const std::string blanks(78, ' ');
    write_at(24, 1, blanks, s.colours.background);
    draw_box(15, 4, 73, 9, s.colours.message);
    for (int row = 12; row <= 14; ++row) write_at(row, 1, blanks, s.colours.background);
    write_at(16, 9, "The maximum number of lines per page is " + std::to_string(maximum) + ". If more lines are",
             s.colours.message);
    write_at(17, 9, "required, do one or more of the following:", s.colours.message);
    write_at(19, 22, "  * Reduce the top margin", s.colours.message);
    write_at(20, 22, "  * Reduce the dots between lines", s.colours.message);
    write_at(21, 22, "  * Use a smaller font", s.colours.message);
    write_at(22, 22, "  * Use wider paper", s.colours.message);
}

void put_picture_back() {
    // The blanks cover rows 12 to 25, the whole advice box included, before the picture is drawn
    // again.
    for (int row = 12; row <= 25; ++row) write_at(row, 3, std::string(75, ' '), settings.colours.background);
    draw_page_picture();
}

}  // namespace tv
