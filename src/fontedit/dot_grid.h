// The letter being edited as a grid of dots, its cursor, and where it
// stands on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "printing/font_file.h"

namespace tv {

struct DotGrid {
    int w = 0;                       // cells per row W
    int h = 0;                       // rows per letter H
    std::vector<std::uint8_t> dots;  // W x H, row-major, 1 = dot
    int c = 1;                       // cursor column 1..W
    int r = 1;                       // cursor row 1..H
    // Screen geometry: top row T, left column K, bottom row B, right
    // column R; dot (c, r) is drawn at row T + r - 1, columns K + 2c - 2
    // and K + 2c - 1.
    int top = 0, left = 0, bottom = 0, right = 0;
    bool blink = false;  // flips on every pass of the editor's loop
};

// Sizes the grid for the font (all cells clear), computes the geometry
// and puts the cursor in the middle, first shown in its true state.
void set_up_grid(const FontDims& d);

std::uint8_t& dot(DotGrid& g, int c, int r);

// Rows below the cursor row move down by one (row H is lost, the cursor
// row doubled); columns right of the cursor column move right likewise.
void insert_row(DotGrid& g);
void insert_column(DotGrid& g);
// The rows below the cursor row move up (the cursor row is lost, row H
// cleared); columns likewise to the left.
void delete_row(DotGrid& g);
void delete_column(DotGrid& g);

}  // namespace tv
