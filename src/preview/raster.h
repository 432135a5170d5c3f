// Sheets drawn as 1-bit bitmaps: one precomputed round dot, 1/72 inch
// across (the pin's size), stamped at every dot's place.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/units.h"

namespace tv::preview {

// Pixels per inch of the drawn sheets: a pin's dot is exactly 4 pixels
// across, the pins exactly 4 pixels apart.
constexpr int render_dpi = 288;
constexpr int dot_pixels = render_dpi / 72;
constexpr int pin_pixels = pin_pitch * render_dpi / y_units_per_inch;
static_assert(pin_pixels * y_units_per_inch == pin_pitch * render_dpi,
              "pins must lie a whole number of pixels apart");

// Rows of 32-bit words; pixel i of a row is bit i % 32 of word i / 32
// (on a little-endian machine, bit i % 8 of byte i / 8: the bytes of a row
// in pixel order). A set bit is a dot. Bits past the width in a row's last word
// may be set by dots at the right edge; they are not pixels.
//
// `words` may be empty while nothing was drawn: it is allocated, blank, by
// the first stamp. Rows outside ink_top..ink_bottom are blank, so a blank
// sheet costs nothing to clear and an inked one only its inked band.
struct Bitmap {
    int width = 0;   // pixels
    int height = 0;  // pixels
    int words_per_row = 0;
    std::vector<std::uint32_t> words;
    int ink_top = 0;
    int ink_bottom = -1;  // below ink_top: nothing drawn
};

inline bool is_blank(const Bitmap& b) { return b.ink_bottom < b.ink_top; }

int to_pixels_x(std::int64_t x);
int to_pixels_y(std::int64_t y);

// The shape of a sheet of the given size in exact units, its words not yet
// allocated; make_bitmap allocates them.
Bitmap bitmap_shape(std::int32_t sheet_width, std::int64_t sheet_height);
Bitmap make_bitmap(std::int32_t sheet_width, std::int64_t sheet_height);
// A blank bitmap `rows` pixels high with the width of `b`.
Bitmap strip_like(const Bitmap& b, int rows);
// Makes the bitmap blank again; only its inked rows are touched.
void clear_bitmap(Bitmap& b);

// One round dot with its top left corner at pixel (px, py); the parts
// beyond the bitmap are cut off.
void stamp_dot(Bitmap& b, int px, int py);
// A column of pins at pixel column px: bit 8 of `pins` is the top pin,
// whose dot's top row is `top_row`, bit 0 the ninth; pin_pixels apart.
void stamp_pins(Bitmap& b, int px, int top_row, unsigned pins);
// Dots in exact units, each stamped at its scaled place.
void stamp_dots(Bitmap& b, const std::vector<Dot>& dots);
// Draws the inked rows of `from` (as high as it is) over the top of `b`.
void overlay_top(Bitmap& b, const Bitmap& from);

bool pixel_is_dot(const Bitmap& b, int x, int y);

}  // namespace tv::preview
