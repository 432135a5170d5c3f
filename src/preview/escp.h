// A 9-pin ESC/P printer as pure code: the byte stream in, the dots it
// strikes out, sheet by sheet. No drawing happens here.
//
// Places are exact: across the sheet in 1/1440 inch (every graphics density
// of the printer is a whole number of these), along it in 1/216 inch (the
// paper's smallest step; the pins are 3 of these apart). A dot's place is
// the top left corner of the square that holds its round dot.
//
// Memory stays bounded: each sheet's dots are handed to the sink as soon as
// the paper has left that sheet, and then forgotten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace tv::preview {

constexpr int x_units_per_inch = 1440;
constexpr int y_units_per_inch = 216;
constexpr int pin_pitch = y_units_per_inch / 72;  // between two pins

struct Dot {
    std::int32_t x;  // 1/1440 inch from the sheet's left edge
    std::int32_t y;  // 1/216 inch from the sheet's top edge
};

// A finished sheet: numbered from 1, dots in the order they were struck
// (a dot struck twice appears twice).
struct Sheet {
    int number = 0;
    std::vector<Dot> dots;
};

// Receives every sheet in order, blank sheets included, to keep or drop
// (the printer forgets it). May throw; the exception leaves the feed or
// finish call that caused it.
using SheetSink = std::function<void(Sheet&&)>;

enum class ParseMode : std::uint8_t {
    text,       // printable bytes and control codes
    escape,     // ESC seen, command byte next
    operands,   // collecting the command's fixed operand bytes
    until_nul,  // skipping a list that ends with NUL
    skip,       // skipping a counted run of data
    graphics,   // bit-image data bytes
};

struct Printer {
    SheetSink sink;
    std::int32_t sheet_width = 0;   // 1/1440 inch
    std::int64_t sheet_height = 0;  // 1/216 inch

    // Paper moved since the top of sheet 1, and the head's place.
    std::int64_t paper = 0;
    std::int32_t head = 0;
    std::int32_t line_spacing = 36;  // 1/216 inch
    std::int64_t form_top = 0;       // paper position of the current top of form
    std::int64_t form_length = 0;    // used by form feed

    // Sheets not yet handed on; open.front() is sheet number first_open.
    std::int64_t first_open = 1;
    std::deque<std::vector<Dot>> open;
    int sheets_handed = 0;

    // The command being read.
    ParseMode mode = ParseMode::text;
    std::uint8_t command = 0;
    std::uint8_t operand[4] = {};
    int operands_have = 0;
    int operands_need = 0;
    std::int64_t remaining = 0;      // bytes left to skip or of graphics data
    std::int32_t column_step = 0;    // graphics: 1/1440 inch per column
    bool nine_pin = false;           // graphics: two bytes per column
    bool have_first_byte = false;    // nine-pin: first byte of the column read
    std::uint8_t first_byte = 0;
};

// A printer loaded with sheets of the given size (height 0 means 11 inches)
// at the top of sheet 1, in its power-on state.
Printer make_printer(double width_in, double height_in, SheetSink sink);

// Interprets more of the stream; a command may be split across calls.
void feed_printer(Printer& p, const std::uint8_t* data, std::size_t n);

// Ends the stream: hands on every remaining sheet that the paper has passed
// or that holds dots. The sheet under the head is left out when nothing was
// struck on it (a final form feed gives no blank page). Returns the number
// of sheets handed on in all.
int finish_printer(Printer& p);

}  // namespace tv::preview
