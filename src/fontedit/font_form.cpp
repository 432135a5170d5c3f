#include "fontedit/font_form.h"

#include <algorithm>
#include <span>
#include <string>

#include "base/numbers.h"
#include "base/program_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/directory.h"
#include "files/files.h"
#include "fontedit/font_editing.h"
#include "fontedit/font_editor_state.h"
#include "fontedit/font_form_screen.h"
#include "fontedit/grid_editor.h"
#include "fontedit/letter_chooser.h"
#include "fontedit/resize_dialog.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/field_editor.h"
#include "ui/field_text.h"
#include "ui/file_picker.h"
#include "ui/form.h"
#include "ui/ui_state.h"
#include "ui/windows.h"

namespace tv {

namespace {

enum Field { name_field, cap_height, cap_width, spacing, lower_height, descender };

const FontDims new_font_dims{12, 5, 1, 8, 3};

// A font named in field A that the list lacks but the file system holds
// (made since the list was built): its entry, once added; 0 when there is
// no such font.
int existing_font(const std::string& typed) {
    const std::string name = file_name_from_screen(trim_blanks(typed));
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) return 0;
    const std::string path = font_path(name);
    if (!is_regular_file(path)) return 0;
    return add_font(left_justified(upper_case(name), 8), !same_file(path, resolve_path(name + ".FNT")));
}

// Field A: the name edited until it is accepted; the exit key, or Esc.
int edit_name(bool make_new) {
    std::string name = left_justified(screen_name(settings.default_font), 8);
    const int count = static_cast<int>(ui_state.font_list.names.size());
    for (;;) {
        if (!make_new && count > 0) draw_list_box(ui_state.font_list, font_form_box);
        const int k = edit_field(name, 7, 67, {.upper_case = true, .no_blanks = true});
        if (k == key::esc) return k;
        if (trim_blanks(name).empty()) {
            beep();
            continue;
        }
        if (!make_new && (k == key::up || k == key::down)) {
            step_list(ui_state.font_list, font_form_box.rows, k);
            if (count > 0) name = left_justified(shown_entry(ui_state.font_list, ui_state.font_list.current), 8);
            continue;
        }
        int match = entry_shown_as(ui_state.font_list, name);
        if (match == 0) match = existing_font(name);
        if (!make_new && match == 0) {
            beep();
            tell("Can't find " + trimmed_end(name) + ".FNT. Press a key.");
            continue;
        }
        if (make_new && match != 0) {
            beep();
            tell("A font file already exists with this name. Press a key.");
            continue;
        }
        if (match != 0) {
            ui_state.font_list.current = match;
            name = ui_state.font_list.names[static_cast<std::size_t>(match - 1)];
        }
        settings.default_font = trim_blanks(name);
        return k;
    }
}

int edit_name_screen();

// A dimension's text as field B..F starts from it.
std::string dimension_text(int FontDims::*value, int width) {
    return left_justified(std::to_string(font_editor.editing.dims.*value), width);
}

int typed_dimension(const std::string& text) { return static_cast<int>(round_even(numeric_value(text))); }

// Field B..F: a dimension of `width` columns at `row`, `col` that its
// range takes, the marker on the diagram while it is edited; `after`
// draws the labels whose limits follow from it.
FormField dimension(int row, int col, int width, int FontDims::*value, int (*smallest)(const FontDims&),
                    int (*largest)(const FontDims&), const DimensionMarker& marker, Moves moves,
                    void (*after)(const FontDims&) = nullptr) {
    return {.row = row,
            .col = col,
            .width = width,
            .options = {.numeric = true},
            .moves = moves,
            .check =
                [smallest, largest](std::string& text) {
                    const FontDims& d = font_editor.editing.dims;
                    const int v = typed_dimension(text);
                    return v >= smallest(d) && v <= largest(d);
                },
            .read = [value, width] { return dimension_text(value, width); },
            .store = [value](const std::string& text) { font_editor.editing.dims.*value = typed_dimension(text); },
            .enter = [&marker](std::string&) { show_marker(marker); },
            .leave =
                [after] {
                    restore_area();
                    if (after) after(font_editor.editing.dims);
                },
            .shown = [value] { return right_justified(std::to_string(font_editor.editing.dims.*value), 2); },
            .shown_col = 73};
}

int four(const FontDims&) { return 4; }
int twenty(const FontDims&) { return 20; }
int none(const FontDims&) { return 0; }

const FormField fields[] = {
    {.moves = {descender, cap_height, descender, off_forward, cap_height}, .edit_own = edit_name_screen},
    dimension(8, 73, 2, &FontDims::cap_height, four, twenty, marker_b,
              {name_field, name_field, descender, off_forward, cap_width},
              [](const FontDims& d) { draw_labels_e_f(d, true); }),
    dimension(9, 73, 2, &FontDims::cap_width, four, twenty, marker_c,
              {cap_height, name_field, descender, off_forward, spacing}, draw_label_d),
    dimension(10, 74, 1, &FontDims::spacing, none, [](const FontDims& d) { return std::min(9, 22 - d.cap_width); },
              marker_d, {cap_width, name_field, descender, off_forward, lower_height}),
    dimension(11, 73, 2, &FontDims::lower_height, four, [](const FontDims& d) { return d.cap_height; }, marker_e,
              {spacing, name_field, descender, off_forward, descender}),
    dimension(12, 73, 2, &FontDims::descender, none, [](const FontDims& d) { return 22 - d.cap_height; }, marker_f,
              {lower_height, name_field, descender, off_forward, off_forward}),
};

std::span<const FormField> dimension_fields() { return std::span(fields).subspan(cap_height); }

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
    font_editor.editing.dims = font_editor.editing.old_dims = *dims;
    return true;
}

// Field A with the screen it stands on: the first screen drawn, the name
// edited until a font is chosen, then the second screen's labels and the
// file's values (and,
// unless F10 ended the edit, the diagram); the key that ended the edit.
int edit_name_screen() {
    const bool make_new = font_editor.editing.make_new;
    draw_font_form_screen(make_new);
    if (make_new) {
        settings.default_font.clear();
        font_editor.editing.dims = new_font_dims;
    }
    draw_font_name();
    const int h = std::min(static_cast<int>(ui_state.font_list.names.size()), font_form_box.rows);
    save_area(font_form_box.left, font_form_box.top, font_form_box.width + 1, h + 3);
    const bool any_installed = std::find(ui_state.font_list.installed.begin(), ui_state.font_list.installed.end(),
                                         true) != ui_state.font_list.installed.end();
    draw_installed_note(!make_new && any_installed);
    int k = 0;
    do {
        k = edit_name(make_new);
        if (k == key::esc) return k;
    } while (!make_new && !read_dimensions());
    draw_installed_note(false);
    draw_font_name();
    draw_dimension_labels(font_editor.editing.dims);
    if (!make_new) draw_form_values(dimension_fields());
    font_editor.diagram_shown = k != key::f10;
    if (font_editor.diagram_shown) draw_dimension_diagram();
    return k;
}

// The first field whose value its range refuses, 0 when all are in range.
// F10 can leave fields unchecked that depend on one changed later.
int first_refused_field() {
    for (int field = cap_height; field <= descender; ++field) {
        const FormField& f = fields[field];
        std::string text = f.read();
        if (!f.check(text)) return field;
    }
    return 0;
}

// The window that says another editor holds the font, and what follows:
// "look only" or "not changed".
void tell_held_elsewhere(const std::string& what) {
    const std::string& who = font_editor.editing.font.holder;
    std::string text = "Being edited by " + who + ": " + what + ". Press a key.";
    if (who.empty() || text.size() > 74) text = "Being edited elsewhere: " + what + ". Press a key.";
    beep();
    tell(text);
}

// Holds the font for this editor once the form is left. A font that
// another editor holds opens to look only, and only as its file stands; a
// font whose file changed since field A read it is read there again.
// False: back to field A.
bool hold_font_for_editing(bool make_new) {
    if (make_new) {
        hold_new_font();
        return true;
    }
    hold_font();
    if (held_font_dims() != font_editor.editing.old_dims) {
        release_font();
        beep();
        tell(screen_name(font_file_name()) + " changed since it was read. Press a key.");
        return false;
    }
    if (!font_looked_at_only()) return true;
    if (font_editor.editing.dims != font_editor.editing.old_dims) {
        tell_held_elsewhere("not changed");
        release_font();
        return false;
    }
    tell_held_elsewhere("look only");
    return true;
}

// The form from its first screen to its end; false for Esc.
bool run_font_form(bool make_new) {
    build_font_list(font_form_box.rows);
    if (ui_state.font_list.names.empty()) end_without_fonts();
    int at = name_field;
    for (;;) {
        if (run_form(fields, at) == off_back) return false;
        if (const int refused = first_refused_field()) {
            beep();
            if (!font_editor.diagram_shown) draw_dimension_diagram();
            font_editor.diagram_shown = true;
            at = refused;
            continue;
        }
        font_editor.editing.letter_index = 1;
        const FontDims& now = font_editor.editing.dims;
        const FontDims& was = font_editor.editing.old_dims;
        const bool same_size = letter_rows(now) == letter_rows(was) && letter_cells(now) == letter_cells(was);
        if (!make_new && !same_size && !resize_confirmed()) {
            at = name_field;
            continue;
        }
        take_font_into_current_folder();
        if (!hold_font_for_editing(make_new)) {
            at = name_field;
            continue;
        }
        if (!make_new && !same_size) resize_font();
        return true;
    }
}

// The letter chooser and the grid editor until the chooser's Esc.
void edit_letters() {
    for (;;) {
        write_font_header();
        hide_cursor();
        clear_screen(settings.colours.menu);
        if (!letter_chooser()) return;
        grid_editor();
    }
}

// Gives the font up however the editing ends, a failure included.
struct FontRelease {
    ~FontRelease() { release_font(); }
};

}  // namespace

void font_form(bool make_new) {
    font_editor.editing.make_new = make_new;
    const FontRelease release;
    while (run_font_form(make_new)) {
        edit_letters();
        release_font();
    }
}

}  // namespace tv
