// Sheets drawn as 1-bit bitmaps: one precomputed round dot of the pin's
// size (preview/units.h: 1/72 inch across on the 9-pin printer, 1/144 on
// the 24-pin one), stamped at every dot's place.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/units.h"

namespace tv::preview {

// Pixels per inch of the drawn sheets: a 9-pin printer's dot is exactly 4
// pixels across, its pins exactly 4 pixels apart; a 24-pin printer's dot is
// 2 pixels across, its pins 1.6 pixels apart, each drawn at the pixel
// nearest its exact place.
constexpr int render_dpi = 288;
constexpr int dot_pixels = render_dpi / 72;
constexpr int pin_pixels = pin_pitch * render_dpi / y_units_per_inch;
static_assert(pin_pixels * y_units_per_inch == pin_pitch * render_dpi, "pins must lie a whole number of pixels apart");
static_assert(dot_width(Pins::twenty_four) * render_dpi % x_units_per_inch == 0, "a whole dot of pixels");

// A kind's round dot: `pixels` across and down, one bit mask per row, its
// left column in bit 0.
struct DotShape {
    int pixels = 0;
    std::uint32_t rows[32] = {};
};
const DotShape& dot_shape(Pins kind);

// Rows of 32-bit words; pixel i of a row is bit i % 32 of word i / 32 (on
// a little-endian machine, bit i % 8 of byte i / 8: the bytes of a row in
// pixel order). A set bit is a dot. Bits past the width in a row's last
// word may be set by dots at the right edge; they are not pixels.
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
void stamp_dot(Bitmap& b, int px, int py, Pins kind = Pins::nine);
// A column of pins at pixel column px: bit 8 of `pins` is the top pin,
// whose dot's top row is `top_row`, bit 0 the ninth; pin_pixels apart.
void stamp_pins(Bitmap& b, int px, int top_row, unsigned pins);
// The columns of one pass of the head at one paper position, gathered pin
// by pin before they are stamped: bit x of row k says pin k (0 the top)
// fired at pixel column x. Gathering costs a few operations a column
// without a jump; drawing the pass then works on whole words, and only
// on those the pass touched, which are cleared again.
struct PinColumns {
    Pins kind = Pins::nine;
    int pins_per_column = pin_count;  // the head's pins
    int words_per_row = 0;
    std::vector<std::uint32_t> bits;  // pins_per_column rows
    int first_word = 0;
    int last_word = -1;      // below first_word: nothing gathered
    std::uint32_t pins = 0;  // every pin that fired, the top one the highest bit
};

PinColumns pin_columns_like(const Bitmap& b, Pins kind = Pins::nine);

// Notes a column of pins at pixel column px (0 <= px < the sheet's width);
// bit pins_per_column - 1 of `pins` is the top pin.
inline void gather_pins(PinColumns& c, int px, std::uint32_t pins) {
    const int word = px >> 5;
    const unsigned bit = px & 31;
    std::uint32_t* at = c.bits.data() + word;
    if (c.pins_per_column == pin_count) {  // the 9-pin head, unrolled
        for (int k = 0; k < pin_count; ++k, at += c.words_per_row) *at |= ((pins >> (pin_count - 1 - k)) & 1u) << bit;
    } else {
        for (int k = c.pins_per_column - 1; k >= 0; --k, at += c.words_per_row) *at |= ((pins >> k) & 1u) << bit;
    }
    c.first_word = word < c.first_word ? word : c.first_word;
    c.last_word = word > c.last_word ? word : c.last_word;
    c.pins |= pins;
}

// Stamps the gathered pins, pin k's dot with its top row at `pin_rows[k]`
// (every pin's dot on the bitmap), and clears them.
void stamp_gathered(Bitmap& b, PinColumns& c, const int* pin_rows);

// Dots in exact units, each stamped at its scaled place with the kind's dot.
void stamp_dots(Bitmap& b, const std::vector<Dot>& dots, Pins kind = Pins::nine);
// Draws the inked rows of `from` (as high as it is) over the top of `b`.
void overlay_top(Bitmap& b, const Bitmap& from);

bool pixel_is_dot(const Bitmap& b, int x, int y);

}  // namespace tv::preview
