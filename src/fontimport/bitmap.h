// A source glyph's dots: a packed bitmap of the box around its ink, placed
// around the base line. x runs from the left of the cell, y upwards, 0 the
// row on the base line, negative in the descender. Rows are kept from the
// top down, eight columns a byte, so a glyph costs about what its source
// file spends on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvfont {

struct Bitmap {
    int left = 0;    // x of column 0
    int top = 0;     // y of row 0; row r is y = top - r
    int width = 0;   // columns
    int height = 0;  // rows
    // Row r is the bytes [r * stride, (r + 1) * stride), column c the bit
    // 0x80 >> c % 8 of byte c / 8 (as PSF and most PCF files hold them);
    // bits past the width are 0.
    std::vector<std::uint8_t> bits;

    // Two bitmaps cropped to their ink are equal when their dots are.
    bool operator==(const Bitmap&) const = default;
};

inline std::size_t stride(const Bitmap& b) { return (static_cast<std::size_t>(b.width) + 7) / 8; }
inline std::uint8_t* row_bytes(Bitmap& b, int r) { return b.bits.data() + static_cast<std::size_t>(r) * stride(b); }
inline const std::uint8_t* row_bytes(const Bitmap& b, int r) {
    return b.bits.data() + static_cast<std::size_t>(r) * stride(b);
}

// A box of the given size without ink, for a reader to set dots in and
// then crop.
Bitmap blank_bitmap(int left, int top, int width, int height);

bool test(const Bitmap& b, int x, int y);
// Sets a dot; the box grows to take a dot outside it.
void set(Bitmap& b, int x, int y);
// Clears a dot inside the box; crop() afterwards to keep equality exact.
void reset(Bitmap& b, int x, int y);
// Shrinks the box to the ink: 0 by 0 when there is none.
void crop(Bitmap& b);

bool empty(const Bitmap& b);
// Whether row y holds a dot.
bool row_has_ink(const Bitmap& b, int y);

// The extremes of the ink, inclusive (of a cropped, non-empty bitmap: its box).
struct InkBox {
    int left, right, bottom, top;
};
InkBox ink_box(const Bitmap& b);

// Calls f(x, y) for each dot, the top row first, each row from the left.
template <class F>
void for_each_dot(const Bitmap& b, F f) {
    const std::size_t s = stride(b);
    for (int r = 0; r < b.height; ++r) {
        const std::uint8_t* row = row_bytes(b, r);
        for (std::size_t k = 0; k < s; ++k) {
            if (!row[k]) continue;
            for (int bit = 0; bit < 8; ++bit)
                if (row[k] & 0x80 >> bit) f(b.left + static_cast<int>(k * 8) + bit, b.top - r);
        }
    }
}

// Calls f(lo, hi) for each run of dots [lo, hi) (as x) on row y, from the
// left: 64 columns at a time, each change between ink and none found by
// counting bits.
template <class F>
void for_each_run(const Bitmap& b, int y, F f) {
    const int r = b.top - y;
    if (r < 0 || r >= b.height) return;
    const std::uint8_t* row = row_bytes(b, r);
    const std::size_t s = stride(b);
    bool in_run = false;
    int start = 0;
    for (std::size_t k = 0; k < s; k += 8) {
        // Up to 8 bytes, the leftmost column the highest bit; the bits past
        // the width are 0 and end a run that reaches it.
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < 8 && k + i < s; ++i) word |= std::uint64_t{row[k + i]} << (56 - 8 * i);
        const int base = static_cast<int>(k * 8);
        for (int at = 0; at < 64;) {
            const std::uint64_t rest = (in_run ? ~word : word) << at;
            if (!rest) break;
            at += __builtin_clzll(rest);
            if (in_run) f(b.left + start, b.left + base + at);
            else start = base + at;
            in_run = !in_run;
        }
    }
    if (in_run) f(b.left + start, b.left + b.width);
}

}  // namespace tvfont
