// Turning a source font into the letters of a .FNT file: each glyph
// resampled for the printer's aspect (a row is 1/120 inch, a column 1/72
// inch), box drawing, shades and blocks drawn by rule so they join.
#pragma once

#include <string>
#include <vector>

#include "fontimport/source_font.h"

namespace tvfont {

struct TargetDims {
    int cap_height = 12, cap_width = 5, spacing = 1, lower_height = 8, descender = 3;
    int rows() const { return cap_height + descender; }
    int cells() const { return cap_width + spacing; }
};

// What the user asked for; 0 where the source's proportions decide.
struct SizeRequest {
    int rows = 0;       // --height: rows per letter
    int cap_width = 0;  // --width: columns of a capital
    int spacing = 1;    // --spacing
};

// The dimensions for a source: its cell kept in proportion on paper
// unless the request says otherwise. Throws ImportError when they exceed
// what a font file can hold (22 rows, 22 cells).
TargetDims choose_dims(const SourceFont& font, const SizeRequest& request);

// The whole .FNT file for codes 33 to 254; `missing` gets the codes whose
// character the source has no glyph for (they stay empty letters).
std::string build_font_file(const SourceFont& font, const TargetDims& dims, std::vector<int>& missing);

}  // namespace tvfont
