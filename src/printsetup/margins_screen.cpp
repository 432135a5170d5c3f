// Screen 3 of the print set-up: the margins, the spacing and the lines per
// page, with a picture of the paper on which a blinking marker shows what
// the field being edited measures. Leaving its last field starts printing.
#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "base/settings.h"
#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "printsetup/page_picture.h"
#include "printsetup/setup_forms.h"
#include "printsetup/print_setup_state.h"
#include "sheetview/sheet_view.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/field_editor.h"
#include "ui/field_text.h"
#include "ui/form.h"
#include "ui/key_legend.h"
#include "ui/windows.h"

namespace tv {

namespace {

enum Field { left_margin, top_margin, between_letters, between_lines, lines_per_page };

// The font's spacing as field C can hold it: a letter spacing above 9
// (never written by the font editor) would leave no value to accept.
int least_letter_spacing() { return std::clamp(print_setup_state.font_dims.spacing, 0, 9); }

// ---- Checks: false refuses the value.

bool top_margin_fits(std::string& value) {
    // In hundredths of an inch, so that 7.5 on 8.5 inch paper is not lost
    // to the rounding of binary fractions.
    return round_even(numeric_value(value) * 100) <= round_even(numeric_value(settings.paper_width) * 100) - 100;
}

bool spacing_reached(std::string& value) { return numeric_value(value) >= least_letter_spacing(); }

// Raises a letter spacing below the font's own to it.
void raise_to_font_spacing(std::string& value) {
    if (numeric_value(value) < least_letter_spacing())
        value = field_text(std::to_string(least_letter_spacing()), static_cast<int>(value.size()));
}

int lines_maximum() { return lines_per_page_maximum(letter_rows(print_setup_state.font_dims)); }

// Lowers lines per page above the maximum to it; true when it did.
bool lower_lines_to_maximum() {
    const int maximum = lines_maximum();
    if (numeric_value(settings.lines_per_page) <= maximum) return false;
    settings.lines_per_page = right_justified(std::to_string(maximum), 3);
    return true;
}

// The maximum in field E's label.
void draw_lines_maximum() {
    std::string label = std::to_string(lines_maximum()) + "):";
    label.resize(5, ' ');  // clears what a longer maximum left behind
    write_at(8, 37, label, settings.colours.menu);
}

// Before every edit the maximum follows the settings edited so far; a
// lowered lines per page is shown at once.
void follow_lines_maximum() {
    if (lower_lines_to_maximum()) write_at(8, 71, settings.lines_per_page, settings.colours.menu);
    draw_lines_maximum();
}

// Fields A to D: the marker stands on the picture while the field is
// edited, and the picture is put back when the value is taken; Esc
// leaves at once (the next screen draws everything anew).
FormField margin(int row, const char* label, int col, int width, FieldOptions options, std::string Settings::*setting,
                 Marker marker, Moves moves, std::function<bool(std::string&)> check = {},
                 void (*raise)(std::string&) = nullptr) {
    return {.row = row,
            .col = col,
            .width = width,
            .label = label,
            .label_col = 7,
            .options = options,
            .setting = setting,
            .moves = moves,
            .check = std::move(check),
            .enter =
                [marker, raise](std::string& text) {
                    if (raise) raise(text);
                    show_marker(marker);
                },
            .refresh = follow_lines_maximum,
            .leave = restore_area};
}

// F5 on any field takes the value and shows the job's sheets as set up.
constexpr FieldOptions tenths{.numeric = true, .decimals = 1, .also_ends = key::f5};
constexpr FieldOptions one_digit{.numeric = true, .auto_exit = true, .also_ends = key::f5};

// Field E: advice in place of the picture; a value must lie between 1 and
// the maximum whatever key ended the edit, Esc included. Its label ends in
// the maximum, drawn before each edit.
FormField lines_per_page_field() {
    return {.row = 8,
            .col = 71,
            .width = 3,
            .label = "E. Lines per page (maximum of ",
            .label_col = 7,
            .options = {.numeric = true, .also_ends = key::f5},
            .setting = &Settings::lines_per_page,
            .moves = {between_lines, left_margin, lines_per_page, off_forward, off_forward},
            .check =
                [](std::string& value) {
                    const double v = numeric_value(value);
                    return v >= 1 && v <= lines_maximum();
                },
            .enter = [](std::string&) { draw_lines_advice(lines_maximum()); },
            .refresh = follow_lines_maximum,
            .leave = put_picture_back,
            .checked_on_esc = true};
}

const FormField fields[] = {
    margin(4, "A. Left margin in inches (top of paper to first column):", 70, 4, tenths, &Settings::left_margin,
           {12, 43, true,
            "\xC2\xB3"
            "A\xB3"},
           {left_margin, left_margin, lines_per_page, off_forward, top_margin}),
    margin(5, "B. Top margin in inches (right edge of paper to top line):", 70, 4, tenths, &Settings::top_margin,
           {15, 50, false, "\xC3\xC4\xC4\xC4 B \xC4\xC4\xC4\xB4"},
           {left_margin, left_margin, lines_per_page, off_forward, between_letters}, top_margin_fits),
    margin(6, "C. Space between each letter (in 72nds of an inch):", 73, 1, one_digit, &Settings::between_letters,
           {19, 24, true,
            "\xC2"
            "C\xC1"},
           {top_margin, left_margin, lines_per_page, off_forward, between_lines}, spacing_reached,
           raise_to_font_spacing),
    margin(7, "D. Space between each line (in 120ths of an inch):", 73, 1, one_digit, &Settings::between_lines,
           {20, 32, false,
            "\xC3\xC4"
            "D\xC4\xB4"},
           {between_letters, left_margin, lines_per_page, off_forward, lines_per_page}),
    lines_per_page_field(),
};

}  // namespace

void draw_margins_screen() {
    const Settings& s = settings;
    clear_screen(s.colours.background);
    draw_box(3, 4, 73, 7, s.colours.menu);
    draw_form_labels(fields, s.colours.menu);
    draw_page_picture();
    draw_view_key(11, 29);
    draw_key_legend(11, 39);
    draw_form_values(fields);
}

SetupStep margins_screen() {
    raise_to_font_spacing(settings.between_letters);
    draw_margins_screen();
    int at = left_margin;
    for (;;) {
        const int next = run_form(fields, at, &at);
        if (next != off_aside) return next == off_back ? SetupStep::magnification : SetupStep::print;
        view_job_as_set_up();
    }
}

}  // namespace tv
