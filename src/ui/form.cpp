/*
 * Runs a form from a table of fields. run_form edits the current field, either through the field's
 * own editor or through edit_form_field, then turns the key that ended the edit into the next
 * index with next_field. It stops on a negative target or an index past the table. edit_form_field
 * reads the starting text, repeats edit and check until a value is taken, and then stores it. The
 * drawing functions walk the same table.
 */
#include "ui/form.h"

#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/field_text.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace tv {

int next_field(const Moves& moves, int exit_key, const FieldOptions& options) {
    // also_ends is tested before the switch, so a key named there goes aside even if it is Esc or
    // Up; the nonzero test keeps a zero key from matching a field that sets no also_ends.
    if (exit_key != 0 && exit_key == options.also_ends) return moves.aside;
    switch (exit_key) {
        case key::esc: return off_back;
        case key::up:
        case key::left: return moves.previous;
        case key::home: return moves.first;
        case key::end: return moves.last;
        case key::f10: return moves.f10;
        default: return moves.other;
    }
}

namespace {

// `shown` wins over the setting, so a field with neither set must not reach here.
std::string shown_value(const FormField& f) { return f.shown ? f.shown() : settings.*f.setting; }

void draw_value(const FormField& f) {
    write_at(f.row, f.shown_col ? f.shown_col : f.col, shown_value(f), ui_state.colours.menu);
}

// A field with its own editor is drawn only through `shown`, because its setting alone may not be
// what the screen shows.
bool drawn(const FormField& f) { return f.shown || (!f.edit_own && f.setting != nullptr); }

}  // namespace

int edit_form_field(const FormField& f) {
    if (f.refresh) f.refresh();
    std::string text = f.read ? f.read() : field_text(settings.*f.setting, f.width);
    if (f.enter) f.enter(text);
    for (;;) {
        // Runs before every pass, including a re-edit after a refused value, so a limit shown
        // beside the field stays current.
        if (f.refresh) f.refresh();
        const int k = edit_field(text, f.row, f.col, f.options);
        // Esc leaves without storing, and also skips the check, unless checked_on_esc makes it go
        // through both.
        if (k == key::esc && !f.checked_on_esc) return k;
        // The check works on a copy: a clamp changes only what is stored, and a refusal re-edits
        // the text exactly as the user left it.
        std::string value = text;
        if (f.check && !f.check(value)) {
            beep();
            continue;
        }
        if (f.store) f.store(value);
        else settings.*f.setting = value;
        if (f.shown_again) draw_value(f);
        if (f.leave) f.leave();
        return k;
    }
}

int run_form(std::span<const FormField> fields, int at, int* left_at) {
    for (;;) {
        const FormField& f = fields[static_cast<std::size_t>(at)];
        // Set before editing, so after an off_aside return the caller knows which field to resume
        // at.
        if (left_at) *left_at = at;
        const int next = next_field(f.moves, f.edit_own ? f.edit_own() : edit_form_field(f), f.options);
        if (next < 0 || next >= static_cast<int>(fields.size())) return next;
        at = next;
    }
}

void draw_form_values(std::span<const FormField> fields) {
    for (const FormField& f : fields)
        if (drawn(f)) draw_value(f);
}

void draw_form_labels(std::span<const FormField> fields, std::uint8_t attr) {
    for (const FormField& f : fields)
        if (f.label) write_at(f.row, f.label_col, f.label, attr);
}

}  // namespace tv
