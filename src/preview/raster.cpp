#include "preview/raster.h"

#include <algorithm>
#include <array>

namespace tv::preview {

namespace {

constexpr int dot_size = render_dpi / 72;  // pixels across a dot
static_assert(dot_size >= 1 && dot_size <= 32);

// The round dot, one bit mask per row, its left column in bit 0.
constexpr std::array<std::uint32_t, dot_size> make_dot() {
    std::array<std::uint32_t, dot_size> rows{};
    // Pixel centres within the circle inscribed in the dot's square; in
    // units of half a pixel so everything stays integral.
    const int r2 = dot_size * dot_size;
    for (int row = 0; row < dot_size; ++row)
        for (int col = 0; col < dot_size; ++col) {
            const int dy = 2 * row + 1 - dot_size;
            const int dx = 2 * col + 1 - dot_size;
            if (dx * dx + dy * dy <= r2) rows[row] |= 1u << col;
        }
    return rows;
}
constexpr auto dot_rows = make_dot();

int to_pixels_x(std::int64_t x) { return static_cast<int>((x * render_dpi + x_units_per_inch / 2) / x_units_per_inch); }
int to_pixels_y(std::int64_t y) { return static_cast<int>((y * render_dpi + y_units_per_inch / 2) / y_units_per_inch); }

}  // namespace

Bitmap make_bitmap(std::int32_t sheet_width, std::int64_t sheet_height) {
    Bitmap b;
    b.width = std::max(1, to_pixels_x(sheet_width));
    b.height = std::max(1, to_pixels_y(sheet_height));
    b.words_per_row = (b.width + 31) / 32;
    b.words.assign(static_cast<std::size_t>(b.words_per_row) * b.height, 0);
    return b;
}

void clear_bitmap(Bitmap& b) { std::fill(b.words.begin(), b.words.end(), 0u); }

void stamp_dots(Bitmap& b, const std::vector<Dot>& dots) {
    std::uint32_t* const words = b.words.data();
    for (const Dot& d : dots) {
        const int px = to_pixels_x(d.x);
        const int py = to_pixels_y(d.y);
        if (px < 0 || px >= b.width || py < 0) continue;
        const int rows = std::min(dot_size, b.height - py);
        std::uint32_t* w = words + static_cast<std::size_t>(py) * b.words_per_row + (px >> 5);
        const int shift = px & 31;
        const bool spills = shift + dot_size > 32 && (px >> 5) + 1 < b.words_per_row;
        for (int r = 0; r < rows; ++r, w += b.words_per_row) {
            const std::uint64_t bits = std::uint64_t{dot_rows[r]} << shift;
            w[0] |= static_cast<std::uint32_t>(bits);
            if (spills) w[1] |= static_cast<std::uint32_t>(bits >> 32);
        }
    }
}

bool pixel_is_dot(const Bitmap& b, int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return false;
    return (b.words[static_cast<std::size_t>(y) * b.words_per_row + (x >> 5)] >> (x & 31)) & 1u;
}

}  // namespace tv::preview
