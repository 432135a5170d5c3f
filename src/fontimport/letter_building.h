// Turning a source font into the letters of a .FNT file: each glyph
// resampled for the printer's aspect (a row is 1/120 inch, a column 1/72
// inch), box drawing, shades and blocks drawn by rule so they join.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fontimport/resampling.h"
#include "fontimport/source_font.h"

namespace tvfont {

// What the user asked for; 0 where the source's proportions decide.
struct SizeRequest {
    int rows = 0;       // --height: rows per letter
    int cap_width = 0;  // --width: columns of a capital
    int spacing = 1;    // --spacing
};

// The dimensions for a source: its cell kept in proportion on paper, the
// nearest size inside the editor's ranges, unless the request says
// otherwise. Throws ImportError, naming the ranges, when a requested size
// lies outside them.
FontDims choose_dims(const SourceFont& font, const SizeRequest& request);

// The whole .FNT file for codes 33 to 254; `missing` gets the codes whose
// character the source has no glyph for (they stay empty letters).
// `drawn` holds letters drawn by hand that replace the imported ones.
// Two letters whose source glyphs differ never come out the same.
std::string build_font_file(const SourceFont& font, const FontDims& dims, std::vector<int>& missing,
                            const std::map<int, Grid>& drawn = {});

}  // namespace tvfont
