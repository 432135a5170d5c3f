// Scaling one source glyph into a letter cell of the printer's grid. Rows
// are stretched by repeating source rows (the thin ones first), and a
// face narrowed or shrunk is resampled by coverage: a cell takes a dot
// when the source inks enough of it, and a stroke one source dot wide
// always keeps at least one dot.
#pragma once

#include <vector>

#include "fontformat/font_format.h"
#include "fontimport/source_font.h"

namespace tvfont {

// The letters made have the dimensions of the font file they go into.
using tv::FontDims;

// A letter's dots, the top row first, the leftmost column first.
using Grid = std::vector<std::vector<bool>>;

struct ScaledGlyph {
    Grid dots;
    // For each cell, the share of it the source inks (0 to 1): where the
    // decision to draw a dot was closest, a letter that came out the same
    // as another can differ at the least cost.
    std::vector<std::vector<double>> coverage;
};

Grid blank_grid(const FontDims& d);

// Cost grows with the area of the glyph's ink, not with its cell or position.
ScaledGlyph scale_glyph(const Bitmap& source, const SourceFont& font, const FontDims& d);

}  // namespace tvfont
