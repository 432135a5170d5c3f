// Where things lie on a sheet, in the printer's own exact units.
//
// Across the sheet in 1/1440 inch (every graphics density of the printer is
// a whole number of these), along it in 1/216 inch (the paper's smallest
// step; the pins are 3 of these apart). A dot's place is the top left
// corner of the square that holds its round dot.
#pragma once

#include <cstdint>

namespace tv::preview {

constexpr int x_units_per_inch = 1440;
constexpr int y_units_per_inch = 216;
constexpr int pin_pitch = y_units_per_inch / 72;  // between two pins
constexpr int pin_count = 9;

struct Dot {
    std::int32_t x;  // 1/1440 inch from the sheet's left edge
    std::int32_t y;  // 1/216 inch from the sheet's top edge
};

}  // namespace tv::preview
