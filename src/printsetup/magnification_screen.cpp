// Screen 2 of the print set-up: how many times each letter is enlarged
// across and down, with samples of one letter at four magnifications.
#include <string>

#include "base/numbers.h"
#include "base/settings.h"
#include "printing/page_composition.h"
#include "printsetup/setup_forms.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/field_editor.h"
#include "ui/form.h"
#include "ui/key_legend.h"
#include "ui/windows.h"

namespace tv {

namespace {

enum Field { width, height };

bool in_range(std::string& value) {
    const double v = numeric_value(value);
    return v >= 1 && v <= 5;
}

// A magnification of 1 to 5; a changed value makes the letters built so
// far the wrong size.
FormField magnification(int col, std::string Settings::*setting, Moves moves) {
    return {.row = 10,
            .col = col,
            .width = 1,
            .options = {.numeric = true, .auto_exit = true},
            .setting = setting,
            .moves = moves,
            .check = in_range,
            .store = [setting](const std::string& value) {
                if (value != settings.*setting) empty_letter_cache();
                settings.*setting = value;
            }};
}

const FormField fields[] = {
    magnification(36, &Settings::width_magnification, {width, width, height, off_forward, height}),
    magnification(70, &Settings::height_magnification, {width, width, height, off_forward, off_forward}),
};

constexpr const char* explanation[] = {
    "Characters may be enlarged either vertically, horizontally or both,",
    "to give larger versions of the fonts.  A width of 1 and a height of 1",
    "give letters of normal size.  The samples below show the effect of",
    "several magnifications on the same letter.  Taller letters limit the",
    "number of lines that fit on a page.",
};

// The sample letter at width 1 and height 1, one dot per cell.
constexpr const char* sample_letter[] = {"XXXX", "X   ", "XXX ", "X   ", "XXXX"};
constexpr int sample_rows = 5;
constexpr char full_block = '\xDB';

// Draws the sample letter magnified with its bottom row on row 21.
void draw_sample(int col, int mag_width, int mag_height) {
    const int top = 22 - sample_rows * mag_height;
    for (int r = 0; r < sample_rows * mag_height; ++r) {
        std::string line;
        for (const char* dot = sample_letter[r / mag_height]; *dot; ++dot)
            line.append(static_cast<std::size_t>(mag_width), *dot == 'X' ? full_block : ' ');
        write_at(top + r, col, line, settings.colours.menu);
    }
}

// A dimension mark from `top` to `bottom` at `col`, labelled on `label_row`.
void draw_dimension(int col, int top, int bottom, int label_row, const std::string& label) {
    for (int row = top; row <= bottom; ++row) {
        const char ch = row == top ? '\xC2' : row == bottom ? '\xC1' : '\xB3';  // ┬ │ ┴
        write_at(row, col, std::string(1, ch), settings.colours.menu);
    }
    write_at(label_row, col + 1, label, settings.colours.menu);
}

}  // namespace

void draw_magnification_screen() {
    const Settings& s = settings;
    clear_screen(s.colours.background);
    draw_box(3, 4, 73, 21, s.colours.menu);
    for (int i = 0; i < 5; ++i) write_at(4 + i, 6, explanation[i], s.colours.menu);
    write_at(10, 6, "Width magnification (1 to 5): 1  Height magnification (1 to 5): 1  ", s.colours.menu);
    draw_sample(12, 1, 1);
    draw_dimension(17, 17, 21, 19, " 1/8\"");
    draw_sample(24, 1, 2);
    draw_sample(37, 2, 1);
    draw_sample(55, 3, 2);
    draw_dimension(68, 12, 21, 16, "1/4\"");
    write_at(22, 6, "     Width 1,    Width 1,      Width 2,            Width 3,        ", s.colours.menu);
    write_at(23, 6, "     Height 1    Height 2      Height 1            Height 2        ", s.colours.menu);
    draw_key_legend(25, 39);
    draw_form_values(fields);
}

SetupStep magnification_screen() {
    draw_magnification_screen();
    return run_form(fields, width) == off_back ? SetupStep::file_and_paper : SetupStep::margins;
}

}  // namespace tv
