// The drawing of the font form: its first screen (title, box, field A's
// label, the key legend), the labels and values of fields B to F, the
// Lazy Dog diagram and the blinking markers on it. Only draws.
#pragma once

#include "printing/font_file.h"

namespace tv {

void draw_font_form_screen(bool make_new);
// default_font right-justified in 8 columns at the name field.
void draw_font_name();
// The note on screen 1 that explains the sign beside installed fonts in
// the list; blanked (not shown) when the list has none or the name is taken.
void draw_installed_note(bool shown);
// The labels of fields B to F with the limits that follow from `d`;
// `after_b` ends F's label in two blanks (a shorter limit overwrites a
// longer one).
void draw_label_d(const FontDims& d);
void draw_labels_e_f(const FontDims& d, bool after_b);
void draw_dimension_labels(const FontDims& d);
void draw_dimension_diagram();

// The blinking marker of a field of the second screen on the diagram,
// and the area it covers.
struct MarkerPiece {
    int row;
    int col;
    const char* text;
};
struct DimensionMarker {
    MarkerPiece pieces[6];  // a null text ends the list
    int save_col, save_row, save_width, save_height;
};
extern const DimensionMarker marker_b, marker_c, marker_d, marker_e, marker_f;

// Saves the area under a marker and draws it blinking.
void show_marker(const DimensionMarker& marker);

}  // namespace tv
