// What the three print set-up screens share: the steps between them, the
// targets of the keys that end a field, the key legend and the font
// dimensions the later screens work with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "printing/font_file.h"

namespace tv {

// Where the set-up goes after a screen.
enum class SetupStep { main_menu, file_and_paper, magnification, margins, print };

SetupStep file_and_paper_screen();
SetupStep magnification_screen();
SetupStep margins_screen();

void draw_file_and_paper_screen();
void draw_magnification_screen();
void draw_margins_screen();

// The targets of a field: another field of the same form (its index in the
// form's table) or one of these two, off the form.
constexpr int off_back = -1;     // the previous screen (the main menu from the first)
constexpr int off_forward = -2;  // the next screen (the print run from the last)

// Where each key that ends a field leads.
struct Moves {
    int previous;  // Up, Left (also Shift-Tab and Left at the first position)
    int first;     // Home
    int last;      // End
    int f10;
    int other;     // Down, Right, Tab, Enter, F1, F2, F7, F8, F9
};

// The target of `exit_key` (Esc: off_back).
int next_field(const Moves& moves, int exit_key);

// "<F10>Next Screen  <Esc>Previous Screen" in the background colour, the
// keys or the words standing out as the display type has it.
void draw_key_legend(int row, int col);

void write_at(int row, int col, std::string_view text, std::uint8_t attr);
// `text` right-justified in `width` columns (its leftmost characters when
// longer).
std::string right_justified(std::string_view text, int width);
// A setting's text in a field of `width`, by the right-justify rule.
std::string field_text(const std::string& setting, int width);

// The font dimensions the set-up works with: those of the font read last
// on the first screen (all 0 before any read).
extern FontDims setup_font_dims;

}  // namespace tv
