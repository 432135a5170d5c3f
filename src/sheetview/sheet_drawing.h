// A sheet's dots drawn for the terminal at a zoom: the cell dots of the part
// in view (the same grid as the sheet's dots, preview/braille.h), and those
// dots as braille cells, half-block cells or a sixel image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/braille.h"

namespace tv::view {

// How many printer dots a cell dot stands for: `shrink` by `shrink` of them
// (1 is 1:1), or, when `doubled`, a printer dot drawn as 2 by 2 cell dots.
struct Zoom {
    int shrink = 1;
    bool doubled = false;
    bool operator==(const Zoom&) const = default;
};

// The cell dots `width` by `height` of the sheet's grid at `zoom`, the top
// left one at the printer dot (`left`, `top`). A cell dot is set when the
// printer dots it covers (the part off the sheet counts as blank) are at
// least 1/shrink of its area, so a thin stroke survives the shrinking; at a
// shrink of 2 or less any dot sets it; at 1:1 and doubled it is the dot.
preview::DotGrid zoomed(const preview::DotGrid& sheet, Zoom zoom, std::int32_t left, std::int32_t top,
                        std::int32_t width, std::int32_t height);

// The dots as rows of braille cells, 2 by 4 dots a cell (the same cells as
// the braille text of a sheet), each row padded with blank cells to
// (width + 1) / 2.
std::vector<std::u32string> braille_rows(const preview::DotGrid& dots);

// The dots as rows of half blocks, 1 by 2 dots a cell: blank, U+2580 (upper
// half), U+2584 (lower half), U+2588 (full block).
std::vector<std::u32string> block_rows(const preview::DotGrid& dots);

// The dots as one opaque sixel image (DCS to ST), a pixel a dot, black on
// white, encoded by libsixel.
std::string sixel_image(const preview::DotGrid& dots);

}  // namespace tv::view
