// The graphics lines struck on a sheet as the print head drew them: where
// each began, how far apart its columns lie, and the pins of every column.
// This is what the sheet is drawn from as vector shapes (a glyph a column).
//
// Lines struck on one track (the same height and column spacing, their
// columns on the same grid across the sheet) are merged into one, each
// column holding every pin fired at its place: a line struck again (double
// strike, a stream that strikes one line over and over, with the same
// columns or others) adds only the ink it adds, so the sheet's record
// grows with the room its tracks take, not with how often the stream
// struck them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace tv::preview {

struct PinLine {
    std::int32_t x;       // the first column, 1/1440 inch from the sheet's left edge
    std::int32_t y;       // the top pin's dot, 1/216 inch from the sheet's top
                          // edge (negative: the line began on the sheet before)
    std::int32_t step;    // 1/1440 inch from one column to the next
    std::uint32_t first;  // its columns are columns[first .. first + count)
    std::uint32_t count;
    bool ninth;  // some column fires the ninth pin
};

struct PinLines {
    std::vector<PinLine> lines;                               // in the order first struck
    std::vector<std::uint16_t> columns;                       // bit 8 the top pin, bit 0 the ninth
    std::unordered_map<std::uint64_t, std::uint32_t> tracks;  // a track's key, its line's index
    std::size_t spare = 0;                                    // columns no line uses any more
};

inline bool is_blank(const PinLines& s) { return s.lines.empty(); }

// Columns are scanned four to a 64-bit word, one in each 16-bit lane,
// lowest first: `column_lanes` times a column's pins masks them in every
// lane.
static_assert(std::endian::native == std::endian::little, "columns are read four to a word, lowest first");
constexpr std::uint64_t column_lanes = 0x0001000100010001;
inline std::uint64_t four_columns(const std::uint16_t* columns, std::uint64_t pins4) {
    std::uint64_t w;
    std::memcpy(&w, columns, sizeof w);
    return w & pins4;
}

// Notes a line of `count` columns, the first at x, each column's pins
// masked with `pins`; its blank columns at either end are left out, a
// line with nothing left is not noted, and one on the track of a line
// noted before is merged into it.
// Only a line of nine-pin graphics (`nine_pin`) can fire the ninth pin.
void add_pin_line(PinLines& s, std::int32_t x, std::int32_t y, std::int32_t step, const std::uint16_t* columns,
                  std::size_t count, unsigned pins = 0x1FF, bool nine_pin = true);

}  // namespace tv::preview
