// A sheet's dots drawn into a 1-bit bitmap: one precomputed round dot,
// 1/72 inch across (the pin's size), stamped at every dot's place.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/escp.h"

namespace tv::preview {

// Pixels per inch of the drawn sheets: a pin's dot is exactly 4 pixels
// across, the pins exactly 4 pixels apart.
constexpr int render_dpi = 288;

// Rows of 32-bit words; pixel i of a row is bit i % 32 of word i / 32
// (the layout and row length of a 1-bit cairo image on a little-endian
// machine). A set bit is a dot. Bits past the width in a row's last word
// may be set by dots at the right edge; they are not pixels.
struct Bitmap {
    int width = 0;   // pixels
    int height = 0;  // pixels
    int words_per_row = 0;
    std::vector<std::uint32_t> words;
};

// A blank bitmap for a sheet of the given size in exact units.
Bitmap make_bitmap(std::int32_t sheet_width, std::int64_t sheet_height);
void clear_bitmap(Bitmap& b);
void stamp_dots(Bitmap& b, const std::vector<Dot>& dots);
bool pixel_is_dot(const Bitmap& b, int x, int y);

}  // namespace tv::preview
