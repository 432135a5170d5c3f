// A 9-pin ESC/P printer as pure code: the byte stream in, the sheets it
// strikes out, one by one. Places are exact (preview/units.h).
//
// Each pin's dot is stamped into the bitmap of the sheet under the head as
// it fires, so memory is that sheet's bitmap (and a strip of the next
// sheet's top, which the lowest pins reach past the sheet's end) whatever
// the stream holds. Drawn as vector shapes, it notes each graphics line
// instead (preview/pin_lines.h), on the sheet under the head and, for the
// pins that reach past its end, on the next. A sheet is handed to the sink
// as soon as the paper has left it. For checking where dots land, the
// printer lists them instead, in exact units; that is what it does unless
// told otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "preview/pin_lines.h"
#include "preview/raster.h"
#include "preview/units.h"

namespace tv::preview {

// The shortest and the longest sheet side, in inches. The lower limit
// keeps a column of pins on at most two sheets and a line feed from
// making pages by the thousand; the upper keeps a sheet's bitmap small.
constexpr double smallest_side_in = 1.0;
constexpr double largest_side_in = 50.0;

enum class Strikes : std::uint8_t {
    stamped,  // into each sheet's bitmap
    listed,   // as a list of dots per sheet (for checking)
    traced,   // as the graphics lines of each sheet
};

// A finished sheet, numbered from 1. Stamped: `bitmap` holds its dots (it
// is blank, possibly without words, when nothing was struck). Listed:
// `dots` in the order they were struck (a dot struck twice appears twice).
// Traced: `lines` as the head struck them.
struct Sheet {
    int number = 0;
    Bitmap bitmap;
    std::vector<Dot> dots;
    PinLines lines;
    // The page's content stream drawn from `lines` ahead of writing:
    // text[0, text_size); none when text_size is 0.
    std::string text;
    std::size_t text_size = 0;
    bool lettered = false;  // the text shows the text layer's letters
    std::size_t layer_size = 0;  // drawn: of text[0, text_size), the text layer's last bytes
    std::int32_t page = 0;  // the print file's page of its first letters, 0 unknown
};

// Receives every sheet in order, blank sheets included. It may take the
// bitmap, leaving a blank one of the same shape (with or without words)
// for the printer to draw the next sheet in; whatever it leaves is
// cleared, and a bitmap of another shape is replaced. May throw; the
// exception leaves the feed or finish call that caused it.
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

    // The sheet under the head is number first_open.
    std::int64_t first_open = 1;
    int sheets_handed = 0;
    Strikes strikes = Strikes::listed;
    // Stamped: the sheet under the head, and the top of the next one.
    Bitmap sheet;
    Bitmap next_top;
    PinColumns pass;  // the graphics columns being read, not yet stamped
    // Listed: the dots of the open sheets, front() the sheet under the head.
    std::deque<std::vector<Dot>> open;
    // Traced: the lines of the open sheets, front() the sheet under the
    // head, and the columns of the graphics line being read.
    std::deque<PinLines> traced;
    std::size_t traced_columns = 0;  // the columns of the last sheet handed on
    std::vector<std::uint16_t> line;
    std::int32_t line_x = 0;

    // The command being read.
    ParseMode mode = ParseMode::text;
    std::uint8_t command = 0;
    std::uint8_t operand[4] = {};
    int operands_have = 0;
    int operands_need = 0;
    std::int64_t remaining = 0;    // bytes left to skip or of graphics data
    std::int32_t column_step = 0;  // graphics: 1/1440 inch per column
    bool nine_pin = false;         // graphics: two bytes per column
    bool have_first_byte = false;  // nine-pin: first byte of the column read
    std::uint8_t first_byte = 0;
};

// A printer loaded with sheets of the given size (height 0 means 11 inches,
// each side within the limits above) at the top of sheet 1, in its
// power-on state.
Printer make_printer(double width_in, double height_in, SheetSink sink, Strikes strikes = Strikes::listed);

// Interprets more of the stream; a command may be split across calls.
void feed_printer(Printer& p, const std::uint8_t* data, std::size_t n);

// Ends the stream: hands on every remaining sheet that the paper has passed
// or that holds dots. The sheet under the head is left out when nothing was
// struck on it (a final form feed gives no blank page). Returns the number
// of sheets handed on in all.
int finish_printer(Printer& p);

}  // namespace tv::preview
