/*
 * Draws dots into 1-bit bitmaps whose words are allocated lazily and whose inked band of rows is
 * tracked, so that clearing and overlaying touch only that band. Round dot masks for the two head
 * kinds are built at compile time. Dots arrive one at a time through stamp_dot, one column of pins
 * at a time through stamp_pins, or gathered into a PinColumns by gather_pins and then drawn word
 * by word through stamp_gathered, which also empties the PinColumns for the next pass. Every stamp
 * ORs bits in and widens the ink band through mark_ink.
 */
#include "preview/raster.h"

#include <algorithm>
#include <array>
#include <bit>

namespace tv::preview {

namespace {

// A row mask is one 32-bit word, and with a shift of at most 31 a shifted row still fits in 64
// bits, so a dot spills into one neighbouring word at most.
static_assert(dot_pixels >= 1 && dot_pixels <= 32);

// A round dot `pixels` across: the pixels whose centres lie within the
// circle inscribed in the dot's square, in units of half a pixel so that
// everything stays integral.
constexpr DotShape make_dot(int pixels) {
    DotShape d;
    d.pixels = pixels;
    const int r2 = pixels * pixels;
    for (int row = 0; row < pixels; ++row)
        for (int col = 0; col < pixels; ++col) {
            const int dy = 2 * row + 1 - pixels;
            const int dx = 2 * col + 1 - pixels;
            // For 4 pixels r2 is 16: row 0 has dy -3, so only columns 1 and 2 (dx ±1, 9+1=10) pass
            // and the corners (18) fail, giving 0b0110; row 1 has dy -1 and keeps all four columns
            // (at most 10), giving 0b1111.
            if (dx * dx + dy * dy <= r2) d.rows[row] |= 1u << col;
        }
    return d;
}
constexpr DotShape nine_pin_dot = make_dot(dot_pixels);
// The static_assert in stamp_gathered requires this to be 2 pixels across; for 2 pixels every
// distance is 2 against r2 4, so the dot is a full 2x2 square.
constexpr DotShape fine_dot = make_dot(dot_width(Pins::twenty_four) * render_dpi / x_units_per_inch);
// Only stamp_pins reads this, so that path always draws the 9-pin dot.
constexpr const std::uint32_t* dot_rows = nine_pin_dot.rows;

void ensure_words(Bitmap& b) {
    // The words start zeroed, which matches the blank ink band the bitmap already has.
    if (b.words.empty()) b.words.assign(static_cast<std::size_t>(b.words_per_row) * b.height, 0);
}

// On a blank bitmap the old ink_top and ink_bottom mean nothing, so they are replaced rather than
// widened.
void mark_ink(Bitmap& b, int top, int bottom) {
    if (is_blank(b)) {
        b.ink_top = top;
        b.ink_bottom = bottom;
    } else {
        b.ink_top = std::min(b.ink_top, top);
        b.ink_bottom = std::max(b.ink_bottom, bottom);
    }
}

}  // namespace

const DotShape& dot_shape(Pins kind) { return kind == Pins::nine ? nine_pin_dot : fine_dot; }

// Adding half a unit before dividing rounds a non-negative position to the nearest pixel, halves
// going up.
int to_pixels_x(std::int64_t x) { return static_cast<int>((x * render_dpi + x_units_per_inch / 2) / x_units_per_inch); }
int to_pixels_y(std::int64_t y) { return static_cast<int>((y * render_dpi + y_units_per_inch / 2) / y_units_per_inch); }

Bitmap bitmap_shape(std::int32_t sheet_width, std::int64_t sheet_height) {
    Bitmap b;
    b.width = std::max(1, to_pixels_x(sheet_width));
    b.height = std::max(1, to_pixels_y(sheet_height));
    // Rounds up: a sheet 2448 pixels wide needs 77 words, the last only half used.
    b.words_per_row = (b.width + 31) / 32;
    return b;
}

Bitmap make_bitmap(std::int32_t sheet_width, std::int64_t sheet_height) {
    Bitmap b = bitmap_shape(sheet_width, sheet_height);
    ensure_words(b);
    return b;
}

// Its words are left unallocated; the first stamp allocates them.
Bitmap strip_like(const Bitmap& b, int rows) {
    Bitmap s;
    s.width = b.width;
    s.height = std::max(1, rows);
    s.words_per_row = b.words_per_row;
    return s;
}

void clear_bitmap(Bitmap& b) {
    if (is_blank(b) || b.words.empty()) {
        b.ink_top = 0;
        b.ink_bottom = -1;
        return;
    }
    const auto row = static_cast<std::ptrdiff_t>(b.words_per_row);
    // Only the rows from ink_top to ink_bottom can hold set bits, so the rest of the words are
    // left as they are.
    std::fill(b.words.begin() + b.ink_top * row, b.words.begin() + (b.ink_bottom + 1) * row, 0u);
    b.ink_top = 0;
    b.ink_bottom = -1;
}

void stamp_dot(Bitmap& b, int px, int py, Pins kind) {
    // Only the top left corner has to lie on the bitmap; the rows below the bottom edge and the
    // word past the row's last are cut off.
    if (px < 0 || px >= b.width || py < 0 || py >= b.height) return;
    ensure_words(b);
    const DotShape& dot = dot_shape(kind);
    const int rows = std::min(dot.pixels, b.height - py);
    std::uint32_t* w = b.words.data() + static_cast<std::size_t>(py) * b.words_per_row + (px >> 5);
    const int shift = px & 31;
    // A dot with its left column at shift 30 covers bits 30 to 33, so bits 32 and 33 go into the
    // next word.
    const bool spills = shift + dot.pixels > 32 && (px >> 5) + 1 < b.words_per_row;
    for (int r = 0; r < rows; ++r, w += b.words_per_row) {
        const std::uint64_t bits = std::uint64_t{dot.rows[r]} << shift;
        w[0] |= static_cast<std::uint32_t>(bits);
        if (spills) w[1] |= static_cast<std::uint32_t>(bits >> 32);
    }
    mark_ink(b, py, py + rows - 1);
}

void stamp_pins(Bitmap& b, int px, int top_row, unsigned pins) {
    pins &= (1u << pin_count) - 1;
    if (pins == 0 || px < 0 || px >= b.width) return;
    // Any dot that would cross the top or bottom edge sends the whole column through stamp_dot,
    // which clips it; the fast path below assumes that every row it writes exists.
    if (top_row < 0 || top_row + pin_count * pin_pixels > b.height) {  // at an edge: cut
        for (int k = 0; k < pin_count; ++k)
            if (pins & (0x100u >> k)) stamp_dot(b, px, top_row + k * pin_pixels);
        return;
    }
    ensure_words(b);
    const int shift = px & 31;
    const bool spills = shift + dot_pixels > 32 && (px >> 5) + 1 < b.words_per_row;
    // The dot's rows are shifted once for the column and reused for every pin that fired.
    std::uint32_t low[dot_pixels], high[dot_pixels];
    for (int r = 0; r < dot_pixels; ++r) {
        const std::uint64_t bits = std::uint64_t{dot_rows[r]} << shift;
        low[r] = static_cast<std::uint32_t>(bits);
        high[r] = spills ? static_cast<std::uint32_t>(bits >> 32) : 0;
    }
    const auto stride = static_cast<std::size_t>(b.words_per_row);
    std::uint32_t* const column = b.words.data() + static_cast<std::size_t>(top_row) * stride + (px >> 5);
    for (int k = 0; k < pin_count; ++k) {
        // The top pin is tested with 0x100, and each lower pin with a bit one place lower.
        if (!(pins & (0x100u >> k))) continue;
        std::uint32_t* w = column + static_cast<std::size_t>(k * pin_pixels) * stride;
        for (int r = 0; r < dot_pixels; ++r, w += stride) {
            w[0] |= low[r];
            if (spills) w[1] |= high[r];
        }
    }
    // The top pin's bit is pin_count - 1, so the leading zeros past the 32 - pin_count unused bits
    // count down from the top pin to the highest one that fired.
    const int first = std::countl_zero(pins) - (32 - pin_count);  // the highest pin
    const int last = pin_count - 1 - std::countr_zero(pins);      // the lowest
    mark_ink(b, top_row + first * pin_pixels, top_row + last * pin_pixels + dot_pixels - 1);
}

PinColumns pin_columns_like(const Bitmap& b, Pins kind) {
    PinColumns c;
    c.kind = kind;
    c.pins_per_column = head_pins(kind);
    c.words_per_row = b.words_per_row;
    c.bits.assign(static_cast<std::size_t>(c.pins_per_column) * b.words_per_row, 0);
    c.first_word = b.words_per_row;
    return c;
}

namespace {

// stamp_gathered for a dot of P pixels, which the loops below are unrolled for.
template <int P>
void stamp_gathered_with(Bitmap& b, PinColumns& c, const int* pin_rows, const DotShape& dot) {
    const int n = c.pins_per_column;
    const auto stride = static_cast<std::size_t>(b.words_per_row);
    // A dot reaches dot.pixels - 1 columns right of its own: one word more,
    // if the row has it.
    const int end = std::min(c.last_word + 2, b.words_per_row);
    for (int k = 0; k < n; ++k) {
        if (!(c.pins >> (n - 1 - k) & 1u)) continue;
        std::uint32_t* const fired = c.bits.data() + static_cast<std::size_t>(k) * c.words_per_row;
        std::uint32_t* const rows = b.words.data() + static_cast<std::size_t>(pin_rows[k]) * stride;
        std::uint32_t before = 0;  // the word left of w
        // `before` is the word to the left, so that spread[j] can take in the bits shifted across
        // a word boundary.
        for (int w = c.first_word; w < end; ++w) {
            const std::uint32_t now = fired[w];
            if ((now | before) != 0) {
                // The columns spread to the right by each column of the dot.
                std::uint32_t spread[P];
                spread[0] = now;
                for (int j = 1; j < P; ++j) spread[j] = now << j | before >> (32 - j);
                std::uint32_t* row = rows + w;
                for (int r = 0; r < P; ++r, row += stride) {
                    std::uint32_t bits = 0;
                    for (int j = 0; j < P; ++j)
                        if (dot.rows[r] >> j & 1u) bits |= spread[j];
                    *row |= bits;
                }
            }
            // Each gathered word is cleared as soon as it is drawn, so the columns are empty for
            // the next pass without a separate fill.
            fired[w] = 0;
            before = now;
        }
    }
    const int first = std::countl_zero(c.pins) - (32 - n);  // the highest pin
    const int last = n - 1 - std::countr_zero(c.pins);      // the lowest
    // The band runs from the top pin's given row to the lowest pin's row plus the dot's height.
    mark_ink(b, pin_rows[first], pin_rows[last] + P - 1);
}

}  // namespace

void stamp_gathered(Bitmap& b, PinColumns& c, const int* pin_rows) {
    if (c.pins != 0 && c.last_word >= c.first_word) {
        ensure_words(b);
        const DotShape& dot = dot_shape(c.kind);
        static_assert(nine_pin_dot.pixels == 4 && fine_dot.pixels == 2, "the dots stamp_gathered is unrolled for");
        if (dot.pixels == 4) stamp_gathered_with<4>(b, c, pin_rows, dot);
        else stamp_gathered_with<2>(b, c, pin_rows, dot);
    }
    // The PinColumns is reset even when nothing was gathered, so each pass begins empty.
    c.first_word = c.words_per_row;
    c.last_word = -1;
    c.pins = 0;
}

void stamp_dots(Bitmap& b, const std::vector<Dot>& dots, Pins kind) {
    for (const Dot& d : dots) stamp_dot(b, to_pixels_x(d.x), to_pixels_y(d.y), kind);
}

void overlay_top(Bitmap& b, const Bitmap& from) {
    if (is_blank(from)) return;
    const int bottom = std::min(from.ink_bottom, b.height - 1);
    if (bottom < from.ink_top) return;
    ensure_words(b);
    const auto row = static_cast<std::size_t>(b.words_per_row);
    // The same word index is used on both bitmaps, so `from` must share the row width of `b`, as a
    // strip made by strip_like does.
    for (std::size_t i = from.ink_top * row; i < (bottom + 1) * row; ++i) b.words[i] |= from.words[i];
    mark_ink(b, from.ink_top, bottom);
}

bool pixel_is_dot(const Bitmap& b, int x, int y) {
    // A bitmap whose words were never allocated has no dots.
    if (x < 0 || y < 0 || x >= b.width || y >= b.height || b.words.empty()) return false;
    return (b.words[static_cast<std::size_t>(y) * b.words_per_row + (x >> 5)] >> (x & 31)) & 1u;
}

}  // namespace tv::preview
