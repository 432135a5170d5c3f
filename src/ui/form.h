// The one form engine: a form is a table of its fields and one loop that
// edits the current field and moves by the key that ended the edit. The
// same table draws the values when the form is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/settings.h"
#include "ui/field_editor.h"

namespace tv {

// The targets of a field: another field of the same form (its index in the
// form's table) or one of these two, off the form. An index past the table
// is off the form too: the caller goes on there (the setup screen's
// colour rows).
constexpr int off_back = -1;     // the previous screen (Esc)
constexpr int off_forward = -2;  // the next screen
// A key the form's caller acts on (FieldOptions::also_ends), coming back to
// the form where it was.
constexpr int off_aside = -3;

// Where each key that ends a field leads.
struct Moves {
    int previous;  // Up, Left (also Shift-Tab and Left at the first position)
    int first;     // Home
    int last;      // End
    int f10;
    int other;  // Down, Right, Tab, Enter, F1, F2, F7, F8, F9
    int aside = off_aside;  // the field's FieldOptions::also_ends
};

// The target of `exit_key` (Esc: off_back) from a field edited with
// `options`.
int next_field(const Moves& moves, int exit_key, const FieldOptions& options = {});

// A field of a form. A field edits a setting of `settings`, or a value of
// its own through `read` and `store`; a field with an editor of its own
// (a name with its list beside it) does everything in `edit_own`.
struct FormField {
    int row = 0;
    int col = 0;
    int width = 0;
    // The label on the field's row, from `label_col`.
    const char* label = nullptr;
    int label_col = 0;
    FieldOptions options{};
    std::string Settings::*setting = nullptr;
    Moves moves{};
    // false refuses the value: a beep, and the field is edited again as
    // the user left it. It may correct the value it takes (a clamp).
    std::function<bool(std::string& value)> check{};
    // The text the field starts from; unset: the setting in `width` by
    // field_text.
    std::function<std::string()> read{};
    // Stores a value taken; unset: into the setting.
    std::function<void(const std::string& value)> store{};
    // Before the first edit, with the text it starts from (a marker, a
    // value raised to a floor).
    std::function<void(std::string& text)> enter{};
    // Before the field's text is read and before every edit (a limit
    // followed and shown anew).
    std::function<void()> refresh{};
    // After the value is stored (the screen beneath put back, a label).
    std::function<void()> leave{};
    // The value as the form shows it, drawn at `shown_col` (0: `col`);
    // unset: the setting as it is. A field with an editor of its own and
    // nothing here is not drawn by the table.
    std::function<std::string()> shown{};
    int shown_col = 0;
    // After storing, the value is drawn again as `shown` gives it.
    bool shown_again = false;
    // The check holds for Esc too: the value must be taken to leave.
    bool checked_on_esc = false;
    std::function<int()> edit_own{};
};

// Edits one field until its value is taken (or Esc leaves it); the key
// that ended the edit.
int edit_form_field(const FormField& f);

// Runs the form from field `at` until a key leads off it: off_back,
// off_forward, off_aside (the field it was left from in `left_at`), or an
// index past the table.
int run_form(std::span<const FormField> fields, int at, int* left_at = nullptr);

// Draws the values of the fields as the table shows them.
void draw_form_values(std::span<const FormField> fields);

// Draws the labels of the fields that have one.
void draw_form_labels(std::span<const FormField> fields, std::uint8_t attr);

}  // namespace tv
