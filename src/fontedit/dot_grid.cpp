/*
 * Sizes the editor's shared grid from the font's dimensions and shifts its dots around the cursor.
 * set_up_grid writes into font_editor.grid; dot maps a 1-based column and row into the row-major
 * vector, so callers must keep c in 1..W and r in 1..H.
 */
#include "fontedit/dot_grid.h"
#include "fontedit/font_editor_state.h"

#include <algorithm>

#include "base/numbers.h"

namespace tv {

void set_up_grid(const FontDims& d) {
    DotGrid& g = font_editor.grid;
    g.w = letter_cells(d);
    g.h = letter_rows(d);
    g.dots.assign(static_cast<std::size_t>(g.w * g.h), 0);
    // With H = 8 the top row is 13 - 4 = 9; the left column is 40 - W but at least 31, and each
    // dot takes two screen columns.
    g.top = static_cast<int>(round_even(13 - g.h / 2.0));
    g.left = std::max(31, 40 - g.w);
    g.bottom = g.top + g.h - 1;
    g.right = g.left + 2 * g.w - 1;
    g.c = static_cast<int>(round_even(g.w / 2.0));
    g.r = static_cast<int>(round_even(g.h / 2.0));
    g.blink = false;
}

std::uint8_t& dot(DotGrid& g, int c, int r) { return g.dots[static_cast<std::size_t>((r - 1) * g.w + (c - 1))]; }

void insert_row(DotGrid& g) {
    for (int row = g.h; row > g.r; --row)
        for (int col = 1; col <= g.w; ++col) dot(g, col, row) = dot(g, col, row - 1);
}

void insert_column(DotGrid& g) {
    for (int col = g.w; col > g.c; --col)
        for (int row = 1; row <= g.h; ++row) dot(g, col, row) = dot(g, col - 1, row);
}

void delete_row(DotGrid& g) {
    for (int row = g.r; row < g.h; ++row)
        for (int col = 1; col <= g.w; ++col) dot(g, col, row) = dot(g, col, row + 1);
    for (int col = 1; col <= g.w; ++col) dot(g, col, g.h) = 0;
}

void delete_column(DotGrid& g) {
    for (int col = g.c; col < g.w; ++col)
        for (int row = 1; row <= g.h; ++row) dot(g, col, row) = dot(g, col + 1, row);
    for (int row = 1; row <= g.h; ++row) dot(g, g.w, row) = 0;
}

}  // namespace tv
