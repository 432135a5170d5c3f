// Boxes, message windows, colour-role writers and the one saved screen
// area: what every screen of the program is built from.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace tv {

// The cells of a screen area kept to be put back (ui_state.h holds it).
struct SavedArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;  // row by row, left to right
    bool held = false;
};

// write_text at the output position in the attribute of a colour role.
void write_background(std::string_view text);
void write_message(std::string_view text);
void write_menu(std::string_view text);
void write_cursor(std::string_view text);
void write_heading(std::string_view text);

// write_text at `row`, `col`.
void write_at(int row, int col, std::string_view text, std::uint8_t attr);

// Fills all 2000 cells with blanks in `attr` and sets the border to its
// background colour.
void clear_screen(std::uint8_t attr);

// Draws a box (a double-line frame in monochrome unless in the message
// colour) and, in colour, its shadow; shadow_attr 0 means the shadow colour.
void draw_box(int top, int left, int width, int height, std::uint8_t attr, std::uint8_t shadow_attr = 0);
// The same box as a colour screen draws it, whatever the display type.
void draw_colour_box(int top, int left, int width, int height, std::uint8_t attr, std::uint8_t shadow_attr = 0);

// Shows a one-line message window (text at most 74 characters), saving the
// area beneath it unless `no_save`; does not wait. Rows 10..14 plus
// `row_offset`. In batch use the text also goes out as a plain line.
void show_message(std::string_view text, int row_offset = 0, bool no_save = false);

// Tells the user something: the message window, a key, and the screen
// beneath it back.
void tell(std::string_view text);

// How the program leaves the screen when it ends: cleared bright white on
// black with a black border, the cursor shown at the top left; and every
// file closed.
void leave_screen_clean();

// The one saved area: a save replaces it, a restore consumes it.
void save_area(int left, int top, int width, int height);
void restore_area();

}  // namespace tv
