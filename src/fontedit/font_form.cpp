#include "fontedit/font_form.h"

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "base/settings.h"
#include "base/text.h"
#include "fontedit/font_editing.h"
#include "fontedit/font_form_screen.h"
#include "fontedit/grid_editor.h"
#include "fontedit/letter_chooser.h"
#include "fontedit/resize_dialog.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/program_error.h"
#include "platform/screen.h"
#include "ui/field_editor.h"
#include "ui/file_picker.h"
#include "ui/windows.h"

namespace tv {

namespace {

// Fields: 0 is A (the name), 1 to 5 are B to F; `leave` ends the form.
constexpr int field_a = 0;
constexpr int field_f = 5;
constexpr int leave = 6;

const FontDims new_font_dims{12, 5, 1, 8, 3};

// The dimensions of fields B to F, with the range each may take.
struct DimensionRule {
    int FontDims::*value;
    int (*smallest)(const FontDims&);
    int (*largest)(const FontDims&);
};
const DimensionRule rules[5] = {
    {&FontDims::cap_height, [](const FontDims&) { return 4; }, [](const FontDims&) { return 20; }},
    {&FontDims::cap_width, [](const FontDims&) { return 4; }, [](const FontDims&) { return 20; }},
    {&FontDims::spacing, [](const FontDims&) { return 0; },
     [](const FontDims& d) { return std::min(9, 22 - d.cap_width); }},
    {&FontDims::lower_height, [](const FontDims&) { return 4; }, [](const FontDims& d) { return d.cap_height; }},
    {&FontDims::descender, [](const FontDims&) { return 0; }, [](const FontDims& d) { return 22 - d.cap_height; }},
};

bool in_range(int field, const FontDims& d, int value) {
    const DimensionRule& rule = rules[field - 1];
    return value >= rule.smallest(d) && value <= rule.largest(d);
}

// Where the exit key of field B..F leads.
int next_field(int field, int k) {
    switch (k) {
        case key::up: case key::left: return field - 1;
        case key::home: return field_a;
        case key::end: return field_f;
        case key::f10: return leave;
        default: return field + 1;
    }
}

std::string padded(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, std::min(text.size(), width));
    out.resize(width, ' ');
    return out;
}

std::string without_trailing_blanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void tell(const std::string& message) {
    show_message(message);
    wait_key();
    restore_area();
}

// Steps the font list with Up or Down as the file picker does.
void step_list(int k) {
    FileList& list = font_list;
    const int count = static_cast<int>(list.names.size());
    const int h = std::min(count, font_form_box.rows);
    if (k == key::down && list.current < count) {
        ++list.current;
        if (list.current - list.first_visible > h - 1) ++list.first_visible;
    } else if (k == key::up && list.current > 1) {
        --list.current;
        if (list.first_visible > list.current) list.first_visible = list.current;
    }
}

// A font named in field A that the list lacks but the file system holds
// (made since the list was built): its entry, once added; 0 when there is
// no such font.
int existing_font(const std::string& typed) {
    const std::string name = file_name_from_screen(trim_blanks(typed));
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) return 0;
    const std::string path = font_path(name);
    if (!is_regular_file(path)) return 0;
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return add_font(padded(upper, 8), !same_file(path, resolve_path(name + ".FNT")));
}

// Field A: the name edited until it is accepted; the exit key, or Esc.
int edit_name(bool make_new) {
    std::string name = padded(screen_name(settings.default_font), 8);
    const int count = static_cast<int>(font_list.names.size());
    for (;;) {
        if (!make_new && count > 0) draw_list_box(font_list, font_form_box);
        field_options.upper_case = true;
        field_options.no_blanks = true;
        const int k = edit_field(name, 7, 67);
        if (k == key::esc) return k;
        if (trim_blanks(name).empty()) {
            beep();
            continue;
        }
        if (!make_new && (k == key::up || k == key::down)) {
            step_list(k);
            if (count > 0) name = padded(shown_entry(font_list, font_list.current), 8);
            continue;
        }
        int match = entry_shown_as(font_list, name);
        if (match == 0) match = existing_font(name);
        if (!make_new && match == 0) {
            beep();
            tell("Can't find " + without_trailing_blanks(name) + ".FNT. Press a key.");
            continue;
        }
        if (make_new && match != 0) {
            beep();
            tell("A font file already exists with this name. Press a key.");
            continue;
        }
        if (match != 0) {
            font_list.current = match;
            name = font_list.names[static_cast<std::size_t>(match - 1)];
        }
        settings.default_font = trim_blanks(name);
        return k;
    }
}

// Reads the dimensions of the font being changed (current and old); a
// damaged font file is named in a message instead, and false returned.
bool read_dimensions() {
    const std::string path = font_path(settings.default_font);
    if (const std::string fault = font_file_fault(path, screen_name(font_file_name())); !fault.empty()) {
        beep();
        tell(fault);
        return false;
    }
    const auto dims = font_dimensions_at(path);
    if (!dims) throw ProgramError(53, 0, "error 53: " + font_file_name());
    font_editing.dims = font_editing.old_dims = *dims;
    for (int field = 1; field <= 5; ++field) draw_dimension_value(field, (*dims).*rules[field - 1].value);
    return true;
}

// Screen 1 and field A; the field to go on with, or -1 for Esc.
int first_screen(bool make_new) {
    draw_font_form_screen(make_new);
    if (make_new) {
        settings.default_font.clear();
        font_editing.dims = new_font_dims;
    }
    draw_font_name();
    const int h = std::min(static_cast<int>(font_list.names.size()), font_form_box.rows);
    save_area(font_form_box.left, font_form_box.top, font_form_box.width + 1, h + 3);
    const bool any_installed =
        std::find(font_list.installed.begin(), font_list.installed.end(), true) != font_list.installed.end();
    draw_installed_note(!make_new && any_installed);
    int k = 0;
    do {
        k = edit_name(make_new);
        if (k == key::esc) return -1;
    } while (!make_new && !read_dimensions());
    draw_installed_note(false);
    draw_font_name();
    draw_dimension_labels(font_editing.dims);
    if (k == key::f10) return leave;
    draw_dimension_diagram();
    return k == key::up || k == key::left || k == key::end ? field_f : 1;
}

// Field B..F edited until its value is in range; the exit key, or Esc.
int edit_dimension(int field) {
    const DimensionPlace& place = dimension_places[field - 1];
    FontDims& d = font_editing.dims;
    std::string text = padded(std::to_string(d.*rules[field - 1].value), static_cast<std::size_t>(place.width));
    show_marker(field);
    int k = 0;
    long value = 0;
    for (;;) {
        field_options.numeric = true;
        k = edit_field(text, place.row, place.col);
        if (k == key::esc) return k;
        value = round_even(numeric_value(text));
        if (in_range(field, d, static_cast<int>(value))) break;
        beep();
    }
    d.*rules[field - 1].value = static_cast<int>(value);
    restore_area();
    if (field == 1) draw_labels_e_f(d, true);
    if (field == 2) draw_label_d(d);
    return k;
}

// The first field whose value its range refuses, 0 when all are in range.
// F10 can leave fields unchecked that depend on one changed later.
int first_refused_field() {
    for (int field = 1; field <= 5; ++field)
        if (!in_range(field, font_editing.dims, font_editing.dims.*rules[field - 1].value)) return field;
    return 0;
}

// The form from its first screen to its end; false for Esc.
bool run_form(bool make_new) {
    build_font_list(font_form_box.rows);
    if (font_list.names.empty()) end_without_fonts();
    int field = field_a;
    bool diagram_shown = false;
    for (;;) {
        if (field == field_a) {
            field = first_screen(make_new);
            if (field < 0) return false;
            diagram_shown = field != leave;
            continue;
        }
        if (field == leave) {
            if (const int refused = first_refused_field()) {
                beep();
                if (!diagram_shown) draw_dimension_diagram();
                diagram_shown = true;
                field = refused;
                continue;
            }
            font_editing.letter_index = 1;
            const FontDims& now = font_editing.dims;
            const FontDims& was = font_editing.old_dims;
            const bool same_size = letter_rows(now) == letter_rows(was) && letter_cells(now) == letter_cells(was);
            if (!make_new && !same_size && !resize_confirmed()) {
                field = field_a;
                continue;
            }
            take_font_into_current_folder();
            if (!make_new && !same_size) resize_font();
            return true;
        }
        const int k = edit_dimension(field);
        if (k == key::esc) return false;
        field = next_field(field, k);
    }
}

// The letter chooser and the grid editor until the chooser's Esc.
void edit_letters() {
    for (;;) {
        write_font_header();
        hide_cursor();
        clear_screen(settings.menu_color);
        if (!letter_chooser()) return;
        grid_editor();
    }
}

}  // namespace

void font_form(bool make_new) {
    font_editing.make_new = make_new;
    while (run_form(make_new)) edit_letters();
}

}  // namespace tv
