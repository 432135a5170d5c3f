// The one field editor through which every typed value of every form
// passes: a fixed-width text on one screen row, overwrite and insert
// modes, cursor keys with their control-key equivalents, and filters for
// upper-case and numeric fields. It never moves between fields itself: it
// returns the key that ended the edit and the form decides where to go.
#pragma once

#include <string>

namespace tv {

// How a field is edited; passed with each edit.
struct FieldOptions {
    bool upper_case = false;  // a..z typed become A..Z
    bool numeric = false;     // digits (and a point when decimals > 0) only
    int decimals = 0;         // digits kept after the point of a numeric field
    bool auto_exit = false;   // ends as Enter once the cursor passes the end
    bool no_blanks = false;   // a blank ends the text (always on when numeric)
    // Columns the field takes on the screen; 0: the text's length. A text
    // longer than its columns (a path) scrolls within them to keep the
    // cursor in view.
    int shown_width = 0;
    // A further key that ends the edit as Enter does (0: none), for a form
    // whose key legend offers one (F5 "View").
    int also_ends = 0;
};

// Edits `text` (its length is the field's width) at `row`, `col` as
// `options` say and
// returns the key that ended the edit: Enter, Esc, F1, F2, F7, F8, F9, F10,
// Up, Down, Right (also Tab, and leaving past the end), Left (also
// Shift-Tab, and leaving before the start), Home or End. A numeric field
// is normalised and right-justified unless F9 or F10 ended the edit. A
// field that scrolls shows its first columns again when the edit ends.
int edit_field(std::string& text, int row, int col, FieldOptions options = {});

// The numeric normalisation of a field's text: trimmed, cut or padded to
// `decimals` digits after the point, "-0." written "-.", right-justified
// in the text's own width (its leftmost characters when too long).
std::string normalise_number(const std::string& text, int decimals);

}  // namespace tv
