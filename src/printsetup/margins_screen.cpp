// Screen 3 of the print set-up: the margins, the spacing and the lines per
// page, with a picture of the paper on which a blinking marker shows what
// the field being edited measures. Leaving its last field starts printing.
#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "base/settings.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "printsetup/page_picture.h"
#include "printsetup/setup_forms.h"
#include "ui/field_editor.h"
#include "ui/windows.h"

namespace tv {

namespace {

enum Field { left_margin, top_margin, between_letters, between_lines, lines_per_page };

// The font's spacing as field C can hold it: a letter spacing above 9
// (never written by the font editor) would leave no value to accept.
int least_letter_spacing() { return std::clamp(setup_font_dims.spacing, 0, 9); }

// ---- Checks: false refuses the value.

bool top_margin_fits(const std::string& value) {
    // In hundredths of an inch, so that 7.5 on 8.5 inch paper is not lost
    // to the rounding of binary fractions.
    return round_even(numeric_value(value) * 100) <=
           round_even(numeric_value(settings.paper_width) * 100) - 100;
}

bool spacing_reached(const std::string& value) {
    return numeric_value(value) >= least_letter_spacing();
}

// Raises a letter spacing below the font's own to it.
void raise_to_font_spacing(std::string& value) {
    if (numeric_value(value) < least_letter_spacing())
        value = field_text(std::to_string(least_letter_spacing()), static_cast<int>(value.size()));
}

int edit_lines_per_page();

struct MarginField {
    int (*edit_own)();  // nullptr: edited by the table's columns below
    int row;
    int col;
    int width;
    FieldOptions options;
    std::string Settings::*setting;
    void (*before_edit)(std::string& text);
    bool (*check)(const std::string& value);  // nullptr: every value is taken
    Marker marker;
    Moves moves;
};

constexpr FieldOptions tenths{.numeric = true, .decimals = 1};
constexpr FieldOptions one_digit{.numeric = true, .auto_exit = true};

const MarginField fields[] = {
    {nullptr, 4, 70, 4, tenths, &Settings::left_margin, nullptr, nullptr,
     {12, 43, true, "\xC2\xB3" "A\xB3"},
     {left_margin, left_margin, lines_per_page, off_forward, top_margin}},
    {nullptr, 5, 70, 4, tenths, &Settings::top_margin, nullptr, top_margin_fits,
     {15, 50, false, "\xC3\xC4\xC4\xC4 B \xC4\xC4\xC4\xB4"},
     {left_margin, left_margin, lines_per_page, off_forward, between_letters}},
    {nullptr, 6, 73, 1, one_digit, &Settings::between_letters, raise_to_font_spacing,
     spacing_reached, {19, 24, true, "\xC2" "C\xC1"},
     {top_margin, left_margin, lines_per_page, off_forward, between_lines}},
    {nullptr, 7, 73, 1, one_digit, &Settings::between_lines, nullptr, nullptr,
     {20, 32, false, "\xC3\xC4" "D\xC4\xB4"},
     {between_letters, left_margin, lines_per_page, off_forward, lines_per_page}},
    {edit_lines_per_page, 8, 71, 3, {.numeric = true}, &Settings::lines_per_page, nullptr,
     nullptr, {}, {between_lines, left_margin, lines_per_page, off_forward, off_forward}},
};

// The lines-per-page maximum for the present settings, shown in field E's
// label; lines per page above it are lowered to it.
int show_lines_maximum() {
    const int maximum = lines_per_page_maximum(letter_rows(setup_font_dims));
    std::string label = std::to_string(maximum) + "):";
    label.resize(5, ' ');  // clears what a longer maximum left behind
    write_at(8, 37, label, settings.menu_color);
    if (numeric_value(settings.lines_per_page) > maximum) {
        settings.lines_per_page = right_justified(std::to_string(maximum), 3);
        write_at(8, 71, settings.lines_per_page, settings.menu_color);
    }
    return maximum;
}

// Fields A to D: the marker stands on the picture while the field is
// edited; Esc leaves at once (the next screen draws everything anew).
int edit_margin(const MarginField& f) {
    show_lines_maximum();
    std::string text = field_text(settings.*f.setting, f.width);
    if (f.before_edit) f.before_edit(text);
    show_marker(f.marker);
    for (;;) {
        show_lines_maximum();
        field_options = f.options;
        const int k = edit_field(text, f.row, f.col);
        if (k == key::esc) return k;
        if (f.check && !f.check(text)) {
            beep();
            continue;
        }
        settings.*f.setting = text;
        restore_area();
        return k;
    }
}

// Field E: advice in place of the picture; a value must lie between 1 and
// the maximum whatever key ended the edit, Esc included.
int edit_lines_per_page() {
    const MarginField& f = fields[lines_per_page];
    // The maximum first: it may lower the setting the field starts from.
    const int first_maximum = show_lines_maximum();
    std::string text = field_text(settings.lines_per_page, f.width);
    draw_lines_advice(first_maximum);
    for (;;) {
        const int maximum = show_lines_maximum();
        field_options = f.options;
        const int k = edit_field(text, f.row, f.col);
        const double v = numeric_value(text);
        if (v < 1 || v > maximum) {
            beep();
            continue;
        }
        settings.lines_per_page = text;
        put_picture_back();
        return k;
    }
}

}  // namespace

void draw_margins_screen() {
    const Settings& s = settings;
    clear_screen(s.background_color);
    draw_box(3, 4, 73, 7, s.menu_color);
    write_at(4, 7, "A. Left margin in inches (top of paper to first column):", s.menu_color);
    write_at(5, 7, "B. Top margin in inches (right edge of paper to top line):", s.menu_color);
    write_at(6, 7, "C. Space between each letter (in 72nds of an inch):", s.menu_color);
    write_at(7, 7, "D. Space between each line (in 120ths of an inch):", s.menu_color);
    write_at(8, 7, "E. Lines per page (maximum of ", s.menu_color);
    draw_page_picture();
    draw_key_legend(11, 39);
    write_at(4, 70, s.left_margin, s.menu_color);
    write_at(5, 70, s.top_margin, s.menu_color);
    write_at(6, 73, s.between_letters, s.menu_color);
    write_at(7, 73, s.between_lines, s.menu_color);
    write_at(8, 71, s.lines_per_page, s.menu_color);
}

SetupStep margins_screen() {
    raise_to_font_spacing(settings.between_letters);
    draw_margins_screen();
    int at = left_margin;
    for (;;) {
        const MarginField& f = fields[at];
        const int k = f.edit_own ? f.edit_own() : edit_margin(f);
        const int next = next_field(f.moves, k);
        if (next == off_back) return SetupStep::magnification;
        if (next == off_forward) return SetupStep::print;
        at = next;
    }
}

}  // namespace tv
