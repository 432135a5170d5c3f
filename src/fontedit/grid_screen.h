// The drawing of the grid editor: the frame, the help text, the guide
// marks, the dots, the cursor, the letter and the cursor's coordinates.
// Only draws.
#pragma once

#include "fontedit/dot_grid.h"

namespace tv {

void draw_grid_frame(const DotGrid& g);
void draw_grid_help();
void draw_guide_marks(const DotGrid& g, const FontDims& d);
// One dot in its true state: two full blocks or two blanks.
void draw_dot(DotGrid& g, int c, int r);
void draw_all_dots(DotGrid& g);
// The cursor cell shown as two shade characters.
void draw_cursor_shade(const DotGrid& g);
// The letter itself above the grid (on the frame's top line when the
// grid reaches row 2) and the cursor's column and row below it.
void draw_letter_and_position(const DotGrid& g, int code);
// The continuous-mode line of row 8; `lit` in the message colour.
void draw_continuous_line(bool draw_on, bool erase_on, bool lit);

}  // namespace tv
