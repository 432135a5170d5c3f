/*
 * Keeps a glyph's dots as a packed bitmap placed by its top row and left column, resized as dots
 * are set or ink is cropped. inside and byte_at map (x, y) to row top - y and to the byte and bit
 * of column x - left. test and reset ignore points outside the box; set grows the box by copying
 * the dots into a larger one through moved. crop shrinks the box to its ink, so equal dot patterns
 * give equal bitmaps.
 */
#include "fontimport/bitmap.h"

#include <algorithm>

namespace tvfont {

namespace {

bool inside(const Bitmap& b, int x, int y) {
    // Rows run down while y runs up: with top 9 and height 12, y goes from 9 down to -2.
    return x >= b.left && x < b.left + b.width && y <= b.top && y > b.top - b.height;
}

// Only for points inside the box; the index is not checked.
std::uint8_t& byte_at(Bitmap& b, int x, int y) {
    const int c = x - b.left;
    return b.bits[static_cast<std::size_t>(b.top - y) * stride(b) + static_cast<std::size_t>(c >> 3)];
}

// The same dots in a box of another place and size that holds them all.
Bitmap moved(const Bitmap& from, int left, int top, int width, int height) {
    Bitmap to = blank_bitmap(left, top, width, height);
    // for_each_dot gives each dot's x and y, so it keeps its place; its bit is counted from the
    // new left. The new box must hold every dot.
    for_each_dot(from, [&](int x, int y) { byte_at(to, x, y) |= static_cast<std::uint8_t>(0x80 >> ((x - left) & 7)); });
    return to;
}

}  // namespace

Bitmap blank_bitmap(int left, int top, int width, int height) {
    Bitmap b{left, top, width, height, {}};
    b.bits.assign(stride(b) * static_cast<std::size_t>(height), 0);
    return b;
}

bool test(const Bitmap& b, int x, int y) {
    if (!inside(b, x, y)) return false;
    const int c = x - b.left;
    return b.bits[static_cast<std::size_t>(b.top - y) * stride(b) + static_cast<std::size_t>(c >> 3)] & 0x80 >> (c & 7);
}

void set(Bitmap& b, int x, int y) {
    if (!inside(b, x, y)) {
        // An empty box has no place worth keeping: it becomes the single dot.
        if (b.width == 0 || b.height == 0) {
            b = blank_bitmap(x, y, 1, 1);
        } else {
            // With left 0, width 5, top 9, height 10, setting (7, -2) gives left 0, right 7, top
            // 9, bottom -2: 8 columns by 12 rows.
            const int left = std::min(b.left, x), right = std::max(b.left + b.width - 1, x);
            const int top = std::max(b.top, y), bottom = std::min(b.top - b.height + 1, y);
            b = moved(b, left, top, right - left + 1, top - bottom + 1);
        }
    }
    byte_at(b, x, y) |= static_cast<std::uint8_t>(0x80 >> ((x - b.left) & 7));
}

void reset(Bitmap& b, int x, int y) {
    if (inside(b, x, y)) byte_at(b, x, y) &= static_cast<std::uint8_t>(~(0x80 >> ((x - b.left) & 7)));
}

bool empty(const Bitmap& b) {
    return std::all_of(b.bits.begin(), b.bits.end(), [](std::uint8_t v) { return v == 0; });
}

bool row_has_ink(const Bitmap& b, int y) {
    const int r = b.top - y;
    if (r < 0 || r >= b.height) return false;
    const auto row = b.bits.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * stride(b));
    return std::any_of(row, row + static_cast<std::ptrdiff_t>(stride(b)), [](std::uint8_t v) { return v != 0; });
}

InkBox ink_box(const Bitmap& b) {
    // Starts inverted so any inked row replaces each extreme; without ink left stays past right,
    // which crop tests.
    InkBox box{b.left + b.width, b.left - 1, b.top + 1, b.top - b.height};
    const std::size_t s = stride(b);
    for (int r = 0; r < b.height; ++r) {
        const std::uint8_t* row = b.bits.data() + static_cast<std::size_t>(r) * s;
        std::size_t first = 0, last = s;
        while (first < s && !row[first]) ++first;
        // A row without ink leaves the box as it is.
        if (first == s) continue;
        while (!row[last - 1]) --last;
        const int y = b.top - r;
        box.top = std::max(box.top, y);
        box.bottom = std::min(box.bottom, y);
        // The leftmost dot of a byte is its highest bit, the rightmost its lowest.
        box.left = std::min(box.left, b.left + static_cast<int>(first * 8) + __builtin_clz(row[first]) - 24);
        // ctz counts the zeros below the lowest dot: 0x20 gives 5, column 7 - 5 = 2 of the last
        // inked byte.
        box.right = std::max(box.right, b.left + static_cast<int>(last * 8) - 1 - __builtin_ctz(row[last - 1]));
    }
    return box;
}

void crop(Bitmap& b) {
    const InkBox box = ink_box(b);
    if (box.left > box.right) {
        b = Bitmap{};
        return;
    }
    const int width = box.right - box.left + 1, height = box.top - box.bottom + 1;
    // Already fitted to its ink: nothing to copy.
    if (box.left == b.left && box.top == b.top && width == b.width && height == b.height) return;
    b = moved(b, box.left, box.top, width, height);
}

}  // namespace tvfont
