#include "preview/braille.h"

#include <algorithm>

namespace tv::preview {

namespace {

// A grid place across is 12 units of 1/1440 inch, down a pin's pitch; a
// dot's centre lies half its width and height from its place.
constexpr std::int32_t column_units = x_units_per_inch / 120;

// The bit of a braille cell for the dot at (dx, dy) of its 2 by 4.
constexpr std::uint8_t cell_bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

void put_utf8(std::string& out, char32_t c) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

DotGrid dot_grid(const std::vector<Dot>& dots, std::int32_t width, std::int64_t height, Pins kind,
                 std::int32_t row_units) {
    if (row_units <= 0) row_units = head_pitch(kind);
    DotGrid g;
    g.kind = kind;
    g.row_units = row_units;
    g.columns = (width + column_units - 1) / column_units;
    g.rows = static_cast<std::int32_t>((height + row_units - 1) / row_units);
    g.set.assign(static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows), false);
    mark_dots(g, dots);
    return g;
}

void mark_dots(DotGrid& g, const std::vector<Dot>& dots) {
    const Pins kind = g.kind;
    const std::int32_t row_units = g.row_units;
    for (const Dot& d : dots) {
        // Four times the centre, so that a quarter unit down stays whole.
        const std::int64_t cx = 4 * std::int64_t{d.x} + 2 * dot_width(kind);
        const std::int64_t cy = 4 * std::int64_t{d.y} + dot_height2(kind);
        if (cx < 0 || cy < 0) continue;
        const std::int64_t column = cx / (4 * column_units), row = cy / (4 * row_units);
        if (column >= g.columns || row >= g.rows) continue;
        g.set[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.columns) + static_cast<std::size_t>(column)] =
            true;
    }
}

DotGrid turned(const DotGrid& grid) {
    DotGrid t;
    t.kind = grid.kind;
    t.row_units = grid.row_units;
    t.columns = grid.rows;
    t.rows = grid.columns;
    t.set.assign(grid.set.size(), false);
    // The sheet's right edge becomes the top: place (x, y) goes to
    // (y, columns - 1 - x).
    for (std::int32_t y = 0; y < grid.rows; ++y)
        for (std::int32_t x = 0; x < grid.columns; ++x)
            if (grid.at(x, y))
                t.set[static_cast<std::size_t>(grid.columns - 1 - x) * static_cast<std::size_t>(t.columns) +
                      static_cast<std::size_t>(y)] = true;
    return t;
}

std::string braille_text(const DotGrid& grid) {
    std::string out;
    const std::int32_t cells = (grid.columns + 1) / 2;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(cells));
    for (std::int32_t top = 0; top < grid.rows; top += 4) {
        std::fill(line.begin(), line.end(), 0);
        for (std::int32_t dy = 0; dy < 4 && top + dy < grid.rows; ++dy)
            for (std::int32_t x = 0; x < grid.columns; ++x)
                if (grid.at(x, top + dy)) line[static_cast<std::size_t>(x / 2)] |= cell_bit[dy][x % 2];
        std::size_t used = line.size();
        while (used > 0 && line[used - 1] == 0) --used;
        for (std::size_t i = 0; i < used; ++i) put_utf8(out, 0x2800 + line[i]);
        out += '\n';
    }
    return out;
}

}  // namespace tv::preview
