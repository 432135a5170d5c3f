// The view's drawings hold exactly the cell dots of the zoom: braille and
// half-block cells read back to them, a sixel image decoded by libsixel is
// them pixel for pixel, and the cell dots are the sheet's own at 1:1 and
// obey the shrinking rule (a cell dot set by 1/shrink of its area in dots,
// by any dot at a shrink of 2 or less) at every other zoom.
#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "preview/braille.h"
#include "sheetview/sheet_drawing.h"

namespace tv::view {
namespace {

using preview::DotGrid;

DotGrid blank(std::int32_t columns, std::int32_t rows) {
    DotGrid g;
    g.columns = columns;
    g.rows = rows;
    g.set.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), false);
    return g;
}

void put(DotGrid& g, std::int32_t x, std::int32_t y) {
    g.set[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.columns) + static_cast<std::size_t>(x)] = true;
}

// A sheet of scattered dots, with a hair line across and one down (a thin
// stroke that shrinking must keep) and lone dots (that it may drop).
DotGrid sample_sheet() {
    DotGrid g = blank(97, 61);
    std::mt19937 random(7);
    for (int i = 0; i < 600; ++i) put(g, static_cast<std::int32_t>(random() % 97), static_cast<std::int32_t>(random() % 61));
    for (std::int32_t x = 0; x < 97; ++x) put(g, x, 30);
    for (std::int32_t y = 0; y < 61; ++y) put(g, 50, y);
    return g;
}

// The cell dots as the rule says, counted the plain way.
DotGrid by_the_rule(const DotGrid& sheet, Zoom zoom, std::int32_t left, std::int32_t top, std::int32_t w,
                    std::int32_t h) {
    DotGrid want = blank(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            if (zoom.doubled) {
                const std::int32_t sx = left + x / 2, sy = top + y / 2;
                if (sx < sheet.columns && sy < sheet.rows && sheet.at(sx, sy)) put(want, x, y);
                continue;
            }
            int count = 0;
            for (int dy = 0; dy < zoom.shrink; ++dy)
                for (int dx = 0; dx < zoom.shrink; ++dx) {
                    const std::int32_t sx = left + x * zoom.shrink + dx, sy = top + y * zoom.shrink + dy;
                    if (sx < sheet.columns && sy < sheet.rows && sheet.at(sx, sy)) ++count;
                }
            // 1/shrink of the area; any dot at a shrink of 2 or less.
            if (count * zoom.shrink >= zoom.shrink * zoom.shrink || (zoom.shrink <= 2 && count > 0)) put(want, x, y);
        }
    return want;
}

DotGrid braille_back(const std::vector<std::u32string>& rows, std::int32_t w, std::int32_t h) {
    static const int bit_x[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    static const int bit_y[8] = {0, 1, 2, 0, 1, 2, 3, 3};
    DotGrid g = blank(w, h);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char32_t cell = rows[r][c];
            EXPECT_EQ(cell & 0xFF00, 0x2800u) << "not a braille cell";
            for (int k = 0; k < 8; ++k)
                if (cell & (1u << k)) {
                    const auto x = static_cast<std::int32_t>(c * 2 + bit_x[k]), y = static_cast<std::int32_t>(r * 4 + bit_y[k]);
                    EXPECT_TRUE(x < w && y < h) << "a dot off the view";
                    if (x < w && y < h) put(g, x, y);
                }
        }
    return g;
}

DotGrid blocks_back(const std::vector<std::u32string>& rows, std::int32_t w, std::int32_t h) {
    DotGrid g = blank(w, h);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char32_t cell = rows[r][c];
            const bool upper = cell == U'\u2580' || cell == U'\u2588', lower = cell == U'\u2584' || cell == U'\u2588';
            EXPECT_TRUE(upper || lower || cell == U' ') << "not a half block";
            const auto x = static_cast<std::int32_t>(c), y = static_cast<std::int32_t>(r * 2);
            if (upper) put(g, x, y);
            if (lower && y + 1 < h) put(g, x, y + 1);
        }
    return g;
}

struct Case {
    Zoom zoom;
    std::int32_t left, top;
};

const Case cases[] = {
    {{1, false}, 0, 0}, {{1, false}, 13, 9}, {{2, false}, 0, 0}, {{2, false}, 5, 3},
    {{3, false}, 0, 0}, {{4, false}, 2, 1}, {{7, false}, 0, 0}, {{1, true}, 40, 20},
};

TEST(SheetDrawing, CellDotsAreTheSheetsAtOneToOneAndFollowTheShrinkingRule) {
    const DotGrid sheet = sample_sheet();
    for (const Case& c : cases) {
        const DotGrid got = zoomed(sheet, c.zoom, c.left, c.top, 30, 22);
        EXPECT_EQ(got.set, by_the_rule(sheet, c.zoom, c.left, c.top, 30, 22).set)
            << "shrink " << c.zoom.shrink << (c.zoom.doubled ? " doubled" : "") << " at " << c.left << "," << c.top;
    }
    // 1:1 is the sheet itself, dot for dot.
    const DotGrid whole = zoomed(sheet, {1, false}, 0, 0, sheet.columns, sheet.rows);
    EXPECT_EQ(whole.set, sheet.set);
}

TEST(SheetDrawing, HairLinesSurviveEveryShrinkWhileLoneDotsNeedTheirShare) {
    DotGrid sheet = blank(64, 64);
    for (std::int32_t y = 0; y < 64; ++y) put(sheet, 9, y);  // one dot wide, down the sheet
    put(sheet, 40, 40);                                       // alone
    for (int shrink : {1, 2, 3, 4, 8}) {
        const DotGrid got = zoomed(sheet, {shrink, false}, 0, 0, 64 / shrink, 64 / shrink);
        for (std::int32_t y = 0; y < got.rows; ++y) EXPECT_TRUE(got.at(9 / shrink, y)) << "shrink " << shrink;
        EXPECT_EQ(got.at(40 / shrink, 40 / shrink), shrink <= 2) << "shrink " << shrink;
    }
}

TEST(SheetDrawing, BrailleAndBlockCellsReadBackToTheCellDots) {
    const DotGrid sheet = sample_sheet();
    for (const Case& c : cases) {
        // Sizes that leave a part cell at the right and the bottom.
        const DotGrid dots = zoomed(sheet, c.zoom, c.left, c.top, 31, 23);
        const auto braille = braille_rows(dots);
        EXPECT_EQ(braille.size(), 6u);
        for (const auto& row : braille) EXPECT_EQ(row.size(), 16u);
        EXPECT_EQ(braille_back(braille, 31, 23).set, dots.set);
        const auto blocks = block_rows(dots);
        EXPECT_EQ(blocks.size(), 12u);
        EXPECT_EQ(blocks_back(blocks, 31, 23).set, dots.set);
    }
}

TEST(SheetDrawing, SixelDecodedByLibsixelIsTheCellDots) {
    const DotGrid sheet = sample_sheet();
    for (const Case& c : cases) {
        const DotGrid dots = zoomed(sheet, c.zoom, c.left, c.top, 45, 30);
        std::string image = sixel_image(dots);
        ASSERT_FALSE(image.empty());
        // Opaque: the background select parameter is not 1 (transparent).
        const std::size_t q = image.find('q');
        ASSERT_NE(q, std::string::npos);
        const std::string params = image.substr(0, q);
        EXPECT_EQ(params.find(";1;"), std::string::npos) << params;
        unsigned char* pixels = nullptr;
        unsigned char* palette = nullptr;
        int width = 0, height = 0, colours = 0;
        ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(image.data()), static_cast<int>(image.size()),
                                   &pixels, &width, &height, &palette, &colours, nullptr),
                  SIXEL_OK);
        EXPECT_EQ(width, 45);
        EXPECT_EQ(height, 30);
        DotGrid back = blank(45, 30);
        for (int y = 0; y < std::min(height, 30); ++y)
            for (int x = 0; x < std::min(width, 45); ++x) {
                const unsigned char* rgb = palette + 3 * pixels[y * width + x];
                if (rgb[0] + rgb[1] + rgb[2] < 3 * 128) put(back, x, y);  // dark: a dot
            }
        EXPECT_EQ(back.set, dots.set) << "shrink " << c.zoom.shrink;
        std::free(pixels);
        std::free(palette);
    }
}

}  // namespace
}  // namespace tv::view
