// A sheet drawn as text in Unicode braille, for a terminal or a mail: each
// braille cell holds 2 by 4 dots, a dot of the cell for each place where
// the print head's pins strike, 1/120 inch across the head's travel and
// 1/72 inch down the sheet (the pitch of an eight-pin graphics line).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/units.h"

namespace tv::preview {

// A sheet's dots at the head's pitch: `columns` places across (1/120
// inch each) by `rows` down (1/72 inch each), row by row.
struct DotGrid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<bool> set;

    bool at(std::int32_t column, std::int32_t row) const {
        return set[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(column)];
    }
};

// The grid of a sheet `width` by `height` (1/1440 and 1/216 inch) holding
// `dots`: each dot sets the place that holds its centre, so dots struck at
// finer steps than the grid's fall into the place they lie in. Dots whose
// centre lies off the sheet are left out.
DotGrid dot_grid(const std::vector<Dot>& dots, std::int32_t width, std::int64_t height);
// Sets in `grid` (made by dot_grid for the sheet) the places of more dots,
// by the same rule: a sheet's dots may be added as they are struck.
void mark_dots(DotGrid& grid, const std::vector<Dot>& dots);

// The grid turned a quarter turn anticlockwise, so that the lines printed
// sideways read across, the first at the top.
DotGrid turned(const DotGrid& grid);

// The grid as lines of braille cells in UTF-8, from its top left corner,
// each line ended by a line feed: a blank cell is U+2800, and the blank
// cells at a line's end are left off.
std::string braille_text(const DotGrid& grid);

}  // namespace tv::preview
