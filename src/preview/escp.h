// An ESC/P printer as pure code, 9-pin or 24-pin: the byte stream in, the
// sheets it strikes out, one by one. Places are exact (preview/units.h).
//
// The two kinds read the same bytes with their own distances: ESC 3 and
// ESC J move the 9-pin printer's paper in 1/216 inch, the 24-pin
// printer's in 1/180; an 8-dot bit image fires the 9-pin printer's top
// eight pins, 1/72 inch apart, and every third pin of the 24-pin head,
// 1/60 inch apart; the 24-dot images (ESC * 32, 33, 38, 39, 40) and the
// ESC ( U unit with the ESC ( V, ( v and ( C that use it are the 24-pin
// printer's. A command the kind lacks is passed over with its data and
// noted once (`notes`).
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
    text,        // printable bytes and control codes
    escape,      // ESC seen, command byte next
    operands,    // collecting the command's fixed operand bytes
    until_nul,   // skipping a list that ends with NUL
    tab_stops,   // ESC D: tab stops, up to NUL
    parameters,  // ESC ( c: collecting the first of its counted bytes
    skip,        // skipping a counted run of data
    graphics,    // bit-image data bytes
};

struct Printer {
    SheetSink sink;
    Pins kind = Pins::nine;
    std::int32_t sheet_width = 0;   // 1/1440 inch
    std::int64_t sheet_height = 0;  // 1/1080 inch, a whole number of 1/216 inch

    // Paper moved since the top of sheet 1, and the head's place.
    std::int64_t paper = 0;
    std::int32_t head = 0;
    std::int32_t line_spacing = 180;  // 1/1080 inch
    std::int64_t form_top = 0;        // paper position of the current top of form
    std::int64_t form_length = 0;     // used by form feed
    // 24-pin: the unit ESC ( U set, in 1/3600 inch (0: none, each command
    // its own), and letter quality (ESC x 1), which ESC \ moves in.
    std::int32_t unit = 0;
    bool letter_quality = false;
    // Tab stops set by ESC D, 1/1440 inch; until then one every 8 characters.
    bool tabs_set = false;
    std::vector<std::int32_t> tabs;

    // A line for each command of the stream the kind lacks, the first time
    // it comes, until taken (take_notes); `noted` keeps them all.
    std::vector<std::string> notes;
    std::vector<std::string> noted;

    // The sheet under the head is number first_open.
    std::int64_t first_open = 1;
    int sheets_handed = 0;
    Strikes strikes = Strikes::listed;
    // Stamped: the sheet under the head, and the top of the next one.
    Bitmap sheet;
    Bitmap next_top;
    PinColumns pass;                    // the graphics columns being read, not yet stamped
    int pin_rows[fine_pin_count] = {};  // each pin's pixel row, where the pass is stamped
    // Listed: the dots of the open sheets, front() the sheet under the head.
    std::deque<std::vector<Dot>> open;
    // Traced: the lines of the open sheets, front() the sheet under the
    // head, and the columns of the graphics line being read: on the 9-pin
    // printer one row of nine pins; on the 24-pin printer three rows of
    // eight, the top, middle and bottom byte of each column (bit 0 unused).
    std::deque<PinLines> traced;
    std::size_t traced_columns = 0;  // the columns of the last sheet handed on
    std::vector<std::uint16_t> line;
    std::vector<std::uint16_t> lower_lines[2];
    std::int32_t line_x = 0;

    // The command being read.
    ParseMode mode = ParseMode::text;
    std::uint8_t command = 0;
    std::uint8_t operand[4] = {};
    int operands_have = 0;
    int operands_need = 0;
    std::int64_t remaining = 0;    // bytes left to skip, of graphics data or of parameters
    std::int32_t column_step = 0;  // graphics: 1/1440 inch per column
    bool nine_pin = false;         // graphics: two bytes per column (ESC ^)
    int column_bytes = 1;          // graphics: bytes per column
    bool spaced = false;           // graphics: no pin fires in two adjacent columns
    std::uint32_t fired = 0;       // spaced: the pins the last column fired
    int have_bytes = 0;            // of the column being read
    std::uint8_t first_byte = 0;
    std::uint8_t second_byte = 0;
};

// A printer of the given kind loaded with sheets of the given size (height
// 0 means 11 inches, each side within the limits above) at the top of
// sheet 1, in its power-on state.
Printer make_printer(double width_in, double height_in, SheetSink sink, Strikes strikes = Strikes::listed,
                     Pins kind = Pins::nine);

// The notes of commands the kind lacks that came since the last call.
std::vector<std::string> take_notes(Printer& p);

// Interprets more of the stream; a command may be split across calls.
void feed_printer(Printer& p, const std::uint8_t* data, std::size_t n);

// Ends the stream: hands on every remaining sheet that the paper has passed
// or that holds dots. The sheet under the head is left out when nothing was
// struck on it (a final form feed gives no blank page). Returns the number
// of sheets handed on in all.
int finish_printer(Printer& p);

}  // namespace tv::preview
