// A sheet drawn as text in Unicode braille, for a terminal or a mail: each
// braille cell holds 2 by 4 dots, a dot of the cell for each place where
// the print head's pins strike: 1/120 inch across the head's travel (the
// columns of the program's graphics lines on either kind of printer) and,
// down the sheet, the pitch of the head's pins: 1/72 inch on a 9-pin
// printer, 1/180 inch on a 24-pin one. So every dot of the program's own
// print has a place of its own, and a 24-pin sheet's text is 2.5 times as
// long as a 9-pin one's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/units.h"

namespace tv::preview {

// A sheet's dots at the head's pitch: `columns` places across (1/120
// inch each) by `rows` down (a pin's pitch each, unless asked for
// another), row by row.
struct DotGrid {
    Pins kind = Pins::nine;              // the printer whose dots are placed
    std::int32_t row_units = pin_pitch;  // a row's height, 1/1080 inch
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<bool> set;

    bool at(std::int32_t column, std::int32_t row) const {
        return set[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(column)];
    }
};

// The grid of a sheet `width` by `height` (1/1440 and 1/1080 inch) holding
// `dots` of a printer of the kind: each dot sets the place that holds its
// centre, so dots struck at finer steps than the grid's fall into the place
// they lie in. Dots whose centre lies off the sheet are left out. Rows are
// the kind's pin pitch high, or `row_units` (1/1080 inch) when given: the
// sheet view shows both kinds' sheets on the 9-pin grid, so that a sheet
// keeps its shape whatever the printer.
DotGrid dot_grid(const std::vector<Dot>& dots, std::int32_t width, std::int64_t height, Pins kind = Pins::nine,
                 std::int32_t row_units = 0);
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
