// Where things lie on a sheet, in the printers' own exact units.
//
// Across the sheet in 1/1440 inch (every graphics density of both kinds of
// printer, 60 to 360 columns to the inch, is a whole number of these),
// along it in 1/1080 inch: the 9-pin printer's paper steps (1/216 inch),
// the 24-pin printer's (1/180, and 1/360 for its line spacing), the 1/60
// inch of ESC A and every unit ESC ( U can set (10/3600 to 60/3600 inch)
// are all whole numbers of these. A dot's place is the top left corner of
// the square that holds its round dot.
#pragma once

#include <cstdint>

namespace tv::preview {

constexpr int x_units_per_inch = 1440;
constexpr int y_units_per_inch = 1080;
// The program's own step along the paper, in which the text it sends beside
// a stream places its lines (preview/text_layer.h), whichever the printer.
constexpr int job_units_per_inch = 216;
constexpr int units_per_job_unit = y_units_per_inch / job_units_per_inch;

// The kinds of printer, named by their pins.
enum class Pins : std::uint8_t { nine = 9, twenty_four = 24 };

// The 9-pin head: nine pins 1/72 inch apart.
constexpr int pin_pitch = y_units_per_inch / 72;
constexpr int pin_count = 9;
// The 24-pin head: 24 pins 1/180 inch apart. Its 8-dot bit images fire
// every third pin.
constexpr int fine_pin_pitch = y_units_per_inch / 180;
constexpr int fine_pin_count = 24;

// The pins of a kind's head, and the distance between two of them.
constexpr int head_pins(Pins kind) { return kind == Pins::nine ? pin_count : fine_pin_count; }
constexpr int head_pitch(Pins kind) { return kind == Pins::nine ? pin_pitch : fine_pin_pitch; }

// A pin's round dot, in units across and down: 1/72 inch on the 9-pin
// printer; on the 24-pin printer, whose wires are thinner, 1/144 inch (a
// little more than the 1/180 inch between its pins, so that the dots of a
// column just touch, as the ribbon spreads them).
constexpr int dot_width(Pins kind) { return kind == Pins::nine ? x_units_per_inch / 72 : x_units_per_inch / 144; }
// Twice the dot's height (1/144 inch is 7.5 units down).
constexpr int dot_height2(Pins kind) {
    return kind == Pins::nine ? 2 * y_units_per_inch / 72 : 2 * y_units_per_inch / 144;
}

struct Dot {
    std::int32_t x;  // 1/1440 inch from the sheet's left edge
    std::int32_t y;  // 1/1080 inch from the sheet's top edge
};

}  // namespace tv::preview
