// Shared by the fuzz targets of the font sources: what every font read
// from any bytes must hold.
#pragma once

#include "fontimport/source_font.h"
#include "fuzz_support.h"

namespace fuzz {

// Metrics and dots stay within what a source of max_source_bytes can
// describe, so the sums the importer makes of them cannot overflow.
inline void expect_usable(const tvfont::SourceFont& font) {
    constexpr int limit = 1 << 26;
    for (const int v : {font.ascent, font.descent, font.cap_height, font.x_height, font.cell_width})
        expect(v > -limit && v < limit, "a metric beyond any font");
    for (const auto& [code, dots] : font.glyphs) {
        if (tvfont::empty(dots)) continue;
        const tvfont::InkBox box = tvfont::ink_box(dots);
        expect(box.left > -limit && box.right < limit && box.bottom > -limit && box.top < limit,
               "a dot beyond any font");
    }
}

}  // namespace fuzz
