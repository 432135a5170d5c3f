#include "startup/setup_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/colours.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/directory.h"
#include "startup/display_flags.h"
#include "startup/profile.h"
#include "startup/startup_state.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/field_editor.h"
#include "ui/field_text.h"
#include "ui/form.h"
#include "ui/windows.h"

namespace tv {

namespace {

// The seven text fields of the settings: label at column 1, value at
// column 34.
struct TextField {
    int row;
    const char* label;
    std::string Settings::*setting;
    int width;             // 40 for the free texts, 1 for the answers
    const char* accepted;  // the two letters of an answer
    bool Settings::*flag;  // set when the answer is the first letter
};
const TextField text_fields[] = {
    {3, "Drive and/or Path for PRN files:", &Settings::data_drive, 40, nullptr, nullptr},
    {4, "Printer Initialization         :", &Settings::printer_init, 40, nullptr, nullptr},
    {5, "Printer Termination            :", &Settings::printer_term, 40, nullptr, nullptr},
    {6, "Sound on, <Y>es or <N>o        :", &Settings::sound_choice, 1, "YN", &Settings::sound},
    {7, "<M>ono or <C>olor              :", &Settings::mono_choice, 1, "MC", &Settings::mono},
    {8, "Display <F>ast or <S>low       :", &Settings::display_choice, 1, "SF", &Settings::slow},
    {9, "Snow check, <Y>es or <N>o      :", &Settings::snow_choice, 1, "YN", &Settings::snow},
};
// The printer's pins, an answer of its own below them: "9" or "24".
constexpr int pins_row = 10;
constexpr const char* pins_label = "Printer <9>-pin or <24>-pin    :";
// The fields of the form: the seven above, then the pins.
constexpr int text_count = 8;
constexpr int value_col = 34;

// The six colour rows: label at column 1, colour text at column 23.
const char* const colour_labels[] = {
    "Background Color    :", "Menu Color          :", "Message Color       :",
    "Cursor Color        :", "Heading Color       :", "Shadow Color        :",
};
constexpr int colour_count = 6;
constexpr int first_colour_row = 12;
constexpr int colour_col = 23;

// The text a field holds: a free text whole (a path up to the longest the
// system takes), scrolling within the field's columns.
std::string field_value(const TextField& f) {
    const std::string& value = settings.*f.setting;
    if (f.width == 1) return left_justified(value, 1);
    const std::string shown = f.setting == &Settings::data_drive ? screen_text(trim_blanks(value)) : trim_blanks(value);
    const int capacity =
        f.setting == &Settings::data_drive ? longest_path : std::max(f.width, static_cast<int>(shown.size()));
    return left_justified(shown, capacity);
}

// The value a free-text field stores: a folder typed on the screen (its
// letters in the case typed: the file system tells cases apart) is the
// file system's name for it; one left as shown keeps its own.
std::string stored_value(const TextField& f, const std::string& field) {
    const std::string typed = trim_blanks(field);
    if (f.setting != &Settings::data_drive) return typed;
    const std::string& kept = settings.data_drive;
    return typed == screen_text(trim_blanks(kept)) ? trim_blanks(kept) : file_name_from_screen(typed);
}

// A field's value as the screen shows it when it is not being edited.
std::string field_columns(const TextField& f) { return field_value(f).substr(0, static_cast<std::size_t>(f.width)); }

void draw_setup_screen();

// Text field `i` as a field of the form: a free text, or an answer of one
// of its two letters that also sets its flag (a new display type draws
// the whole screen anew).
FormField form_field(int i) {
    const TextField& f = text_fields[i];
    return {.row = f.row,
            .col = value_col,
            .width = f.width,
            .options = {.upper_case = f.setting != &Settings::data_drive, .shown_width = f.width},
            .setting = f.setting,
            .moves = {std::max(i - 1, 0), 0, text_count + colour_count - 1, off_forward, i + 1},
            .check =
                [&f](std::string& field) {
                    return f.width != 1 || (!field.empty() && (field[0] == f.accepted[0] || field[0] == f.accepted[1]));
                },
            .read = [&f] { return field_value(f); },
            .store =
                [&f](const std::string& field) {
                    if (f.width != 1) {
                        settings.*f.setting = stored_value(f, field);
                        return;
                    }
                    const bool on = field[0] == f.accepted[0];
                    if (f.flag == &Settings::mono && field != settings.mono_choice) {
                        settings.mono = on;
                        hand_down_display_settings();
                        draw_setup_screen();
                    }
                    settings.*f.flag = on;
                    settings.*f.setting = field;
                    hand_down_display_settings();
                },
            .shown = [&f] { return field_columns(f); },
            .shown_again = true};
}

// The pins field: answered like the one-letter answers above it, in two
// columns; the answer sets the printer's kind.
FormField pins_field() {
    const int i = text_count - 1;
    return {.row = pins_row,
            .col = value_col,
            .width = 2,
            .options = {.upper_case = true, .shown_width = 2},
            .setting = &Settings::pins_choice,
            .moves = {i - 1, 0, text_count + colour_count - 1, off_forward, i + 1},
            .check = [](std::string& field) { return printer_kind_named(field).has_value(); },
            .read = [] { return left_justified(settings.pins_choice, 2); },
            .store =
                [](const std::string& field) {
                    settings.printer_kind = *printer_kind_named(field);
                    settings.pins_choice = pins_answer(settings.printer_kind);
                },
            .shown = [] { return left_justified(settings.pins_choice, 2); },
            .shown_again = true};
}

const FormField form_fields[] = {form_field(0), form_field(1), form_field(2), form_field(3),
                                 form_field(4), form_field(5), form_field(6), pins_field()};

// A line of the table of colours: the name under both headings for the
// colours a background may take, under the first only for the others.
std::string colour_table_line(int colour) {
    std::string line = std::string(" ") + colour_names[colour];
    if (colour < 8) line = left_justified(line, 15) + colour_names[colour];
    return left_justified(line, 26);
}

void draw_setup_screen() {
    const Settings& s = settings;
    const std::uint8_t menu = s.colours.menu;
    clear_screen(menu);
    write_at(1, 32, "Tor-Vel Setup", menu);
    for (const TextField& f : text_fields) write_at(f.row, 1, f.label, menu);
    write_at(pins_row, 1, pins_label, menu);
    write_at(25, 1, "<F10>", menu | 8);
    write_menu("Save Settings    ");
    write_text("<Esc>", menu | 8);
    write_menu("Exit Without Saving");
    if (!s.mono) {
        for (int i = 0; i < colour_count; ++i) write_at(first_colour_row + i, 1, colour_labels[i], menu);
        write_at(7, 55, "     Available Colors     ", s.colours.cursor);
        write_at(8, 55, " Foreground    Background ", s.colours.cursor);
        write_at(9, 55, std::string(26, ' '), s.colours.cursor);
        for (int c = 0; c < 16; ++c) write_at(10 + c, 55, colour_table_line(c), s.colours.cursor);
    }
    draw_form_values(form_fields);
    if (!s.mono)
        for (int i = 0; i < colour_count; ++i)
            write_at(first_colour_row + i, colour_col, colour_text(startup_state.setup_colours.edited[i]), menu);
}

// The edited colours become the roles' (the menu and cursor ones the
// copies, which go live when the screen is left).
void take_edited_colours() {
    Settings& s = settings;
    s.colours.background = startup_state.setup_colours.edited[0];
    startup_state.setup_colours.menu_copy = startup_state.setup_colours.edited[1];
    s.colours.message = startup_state.setup_colours.edited[2];
    startup_state.setup_colours.cursor_copy = startup_state.setup_colours.edited[3];
    s.colours.heading = startup_state.setup_colours.edited[4];
    s.colours.shadow = startup_state.setup_colours.edited[5];
    hand_down_display_settings();
}

// Where the user is: a text field (0..7) or a colour row (8..13).
enum class Move { stay, leave, save };

// The target of a form's move as the screen's move.
Move move_to(int target, int& current) {
    if (target == off_back) return Move::leave;
    if (target == off_forward) return Move::save;
    current = target;
    return Move::stay;
}

Move edit_colour_row(int& current) {
    const int i = current - text_count;
    const int row = first_colour_row + i;
    std::string field = left_justified(colour_text(startup_state.setup_colours.edited[i]), 24);
    int k;
    for (;;) {
        k = edit_field(field, row, colour_col);
        if (k == key::esc) return Move::leave;
        const auto colour = read_colour_text(trim_blanks(upper_case(field)));
        if (!colour) {
            beep();
            continue;
        }
        startup_state.setup_colours.edited[i] = *colour;
        break;
    }
    take_edited_colours();
    draw_setup_screen();

    if (k == key::up) current = i == 0 ? text_count - 1 : current - 1;
    else if (k == key::home) current = 0;
    else if (k == key::end) current = text_count + colour_count - 1;
    else if (k == key::f10) return Move::save;
    else current = i == colour_count - 1 ? 0 : current + 1;
    return Move::stay;
}

}  // namespace

void setup_screen(bool from_title) {
    Settings& s = settings;
    startup_state.setup_colours = SetupScreenColours{};
    startup_state.setup_colours.menu_copy = s.colours.menu;
    startup_state.setup_colours.cursor_copy = s.colours.cursor;
    if (from_title) {
        s.colours.menu = 0x07;
        s.colours.cursor = 0x70;
    }
    hand_down_display_settings();
    if (s.sound_choice.empty()) s.sound_choice = "Y";
    if (s.mono_choice.empty()) s.mono_choice = s.mono ? "M" : "C";
    if (s.display_choice.empty()) s.display_choice = "F";
    if (s.snow_choice.empty()) s.snow_choice = "N";
    if (s.pins_choice.empty()) s.pins_choice = pins_answer(s.printer_kind);
    startup_state.setup_colours.edited = {s.colours.background, startup_state.setup_colours.menu_copy,
                                          s.colours.message,    startup_state.setup_colours.cursor_copy,
                                          s.colours.heading,    s.colours.shadow};
    draw_setup_screen();
    int current = 0;
    Move move = Move::stay;
    while (move == Move::stay) {
        if (current >= text_count && settings.mono) current = 0;
        move = current < text_count ? move_to(run_form(form_fields, current), current) : edit_colour_row(current);
    }
    if (move == Move::save) {
        if (!settings.mono) take_edited_colours();
        write_profile(startup_state.setup_colours.edited);
    }
    settings.colours.menu = startup_state.setup_colours.menu_copy;
    settings.colours.cursor = startup_state.setup_colours.cursor_copy;
    hand_down_display_settings();
}

}  // namespace tv
