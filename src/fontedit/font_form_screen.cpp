/*
 * Draws the fixed parts of the font form: the title, the box and the labels of fields A to F, the
 * note on installed fonts, the "Lazy Dog" diagram and the markers that point into it. Each marker
 * is data: its pieces up to a null text, then the area that show_marker saves before drawing,
 * which the field's leave step restores. Labels D, E and F are redrawn from the current dimensions
 * because their limits follow from B and C.
 */
#include "fontedit/font_form_screen.h"

#include <string>

#include "base/settings.h"
#include "files/directory.h"
#include "terminal/screen.h"
#include "ui/field_text.h"
#include "ui/key_legend.h"
#include "ui/windows.h"

namespace tv {

namespace {

// Both titles are 17 characters, the width of the band that the monochrome screen blanks on rows 2
// and 4.
constexpr const char* change_title = "  CHANGE A FONT  ";
constexpr const char* make_title = " MAKE A NEW FONT ";

// The words "Lazy Dog" in blocks, rows 15 to 22 from column 4: '#' a full
// block, '^' an upper half, '_' a lower half. The capitals stand on rows
// 15 to 20, the lower-case letters on rows 17 to 20, the descenders of y
// and g on rows 21 and 22; the markers of the fields point at them.
constexpr const char* diagram[8] = {
    "       ##                                    #####_                 ",
    "       ##                                    ##   #                 ",
    "       ##       ^^^^_   ######   ##  ##      ##   #   _####_  _#####",
    "       ##          _#     _#^    ##  ##      ##   #   ##  ##  ##  ##",
    "       ##       #^^^^#   _#^     ##  ##      ##   #   ##  ##  ##  ##",
    "       ######   ^####^  ######   ^#####      #####^   ^####^  ^#####",
    "                                     ##                           ##",
    "                                 ^####^                       ^####^",
};

std::string diagram_row(const char* picture) {
    std::string row(picture);
    for (char& c : row) c = c == '#' ? '\xDB' : c == '^' ? '\xDF' : c == '_' ? '\xDC' : c;
    // Each row is padded to 69 columns, the same width that rows 23 and 24 are blanked to, so the
    // whole diagram area is covered.
    row.resize(69, ' ');
    return row;
}

}  // namespace

// The saved area covers just the pieces: for B, column 7, rows 15 to 20, one column wide and six
// rows high.
const DimensionMarker marker_b{
    {{15, 7, "\xB3"}, {16, 7, "\xB3"}, {17, 7, "\xB3"}, {18, 7, "B"}, {19, 7, "\xB3"}, {20, 7, "\xB3"}}, 7, 15, 1, 6};
// C's single piece is seven characters at row 22 from column 11, hence a width of 7 and a height
// of 1.
const DimensionMarker marker_c{{{22, 11, "\xC3\xC4 C \xC4\xB4"}, {0, 0, nullptr}}, 11, 22, 7, 1};
// The literals are split so that "D" is not read as a further hex digit of the escape before it;
// this gives three characters from column 17, hence a width of 3.
const DimensionMarker marker_d{{{22, 17,
                                 "\xB3"
                                 "D"
                                 "\xB3"},
                                {0, 0, nullptr}},
                               17,
                               22,
                               3,
                               1};
const DimensionMarker marker_e{
    {{17, 46, "\xB3"}, {18, 46, "\xB3"}, {19, 46, "E"}, {20, 46, "\xB3"}, {0, 0, nullptr}}, 46, 17, 1, 4};
// The literals are split for the same reason, keeping "F" a letter after its escape.
const DimensionMarker marker_f{{{21, 45,
                                 "\xB3"
                                 "F"},
                                {22, 45, "\xB3"},
                                {0, 0, nullptr}},
                               45,
                               21,
                               3,
                               3};

void draw_font_form_screen(bool make_new) {
    const Settings& s = settings;
    clear_screen(s.colours.background);
    if (s.mono) {
        write_at(2, 32, std::string(17, ' '), s.colours.message);
        write_at(3, 32, make_new ? make_title : change_title, s.colours.message);
        write_at(4, 32, std::string(17, ' '), s.colours.message);
    } else {
        // Only the high four bits of the background colour are kept for the box.
        draw_box(2, 32, 17, 3, s.colours.heading, s.colours.background & 0xF0);
        write_at(3, 32, make_new ? " MAKE A NEW FONT" : "  CHANGE A FONT", s.colours.heading);
    }
    draw_box(6, 3, 76, 8, s.colours.menu);
    write_at(7, 7,
             make_new ? "A.  Name of the font to be created:" : "A.  Name of the font to be modified:", s.colours.menu);
    draw_key_legend(25, 4);
    write_background(std::string(8, ' '));
}

void draw_font_name() { write_at(7, 67, right_justified(screen_name(settings.default_font), 8), settings.colours.menu); }

// Row 12 of the first screen, where the labels of screen 2 stand later.
constexpr const char* installed_note = "* installed with Tor-Vel: a change is saved as a copy in this folder";

void draw_installed_note(bool shown) {
    const std::string text = shown ? installed_note : "";
    // Padding to 70 columns lets the empty text clear a note drawn earlier.
    write_at(12, 7, text + std::string(70 - text.size(), ' '), settings.colours.menu);
}

void draw_label_d(const FontDims& d) {
    std::string label = "D.  Minimum space between each character, in dots (0 to";
    // Below a width of 13, 22 - C is above 9, so the limit stays 9, as in field D's range min(9,
    // 22 - C); C = 16 gives "(0 to 6): ".
    label += d.cap_width < 13 ? " 9): " : " " + std::to_string(22 - d.cap_width) + "): ";
    write_at(10, 7, label, settings.colours.menu);
}

void draw_labels_e_f(const FontDims& d, bool after_b) {
    write_at(11, 7, "E.  Height of lower case characters, in dots (4 to " + std::to_string(d.cap_height) + "): ",
             settings.colours.menu);
    write_at(
        12, 7,
        "F.  Height of descenders, in dots (0 to " + std::to_string(22 - d.cap_height) + (after_b ? "):  " : "): "),
        settings.colours.menu);
}

void draw_dimension_labels(const FontDims& d) {
    write_at(8, 7, "B.  Height of capital letters, in dots (4 to 20):", settings.colours.menu);
    write_at(9, 7, "C.  Width of capital letters, in dots  (4 to 20):", settings.colours.menu);
    draw_label_d(d);
    draw_labels_e_f(d, false);
}

void draw_dimension_diagram() {
    for (int i = 0; i < 8; ++i) write_at(15 + i, 4, diagram_row(diagram[i]), settings.colours.background);
    // Rows 23 and 24 below the diagram are blanked as well.
    write_at(23, 4, std::string(69, ' '), settings.colours.background);
    write_at(24, 4, std::string(69, ' '), settings.colours.background);
}

void show_marker(const DimensionMarker& p) {
    save_area(p.save_col, p.save_row, p.save_width, p.save_height);
    // Setting the top bit of the background colour gives the markers their blinking attribute.
    const auto blinking = static_cast<std::uint8_t>(settings.colours.background | 0x80);
    for (const MarkerPiece& piece : p.pieces) {
        // A null text ends a marker's pieces before the end of its array.
        if (piece.text == nullptr) break;
        write_at(piece.row, piece.col, piece.text, blinking);
    }
}

}  // namespace tv
