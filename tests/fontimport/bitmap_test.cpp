// The glyph bitmap against a plain set of dots: the same dots whatever the
// order they were set in, runs that cross the bytes and words a row is
// packed in, and the box cropped to the ink.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "fixture_fonts.h"
#include "fontimport/bitmap.h"
#include "fontimport/source_font.h"

namespace tvfont {
namespace {

using DotSet = std::set<std::pair<int, int>>;  // (y, x): the top row last

std::vector<std::pair<int, int>> runs_of_set(const DotSet& dots, int y) {
    std::vector<std::pair<int, int>> runs;
    for (const auto& [dy, x] : dots) {
        if (dy != y) continue;
        if (!runs.empty() && runs.back().second == x) ++runs.back().second;
        else runs.push_back({x, x + 1});
    }
    return runs;
}

// Rows as wide as one word less a column, one word, one more, and two;
// the ink sparse and dense; negative places as in a descender or an overhang.
TEST(Bitmap, HoldsTheDotsOfAPlainSet) {
    std::mt19937 random(7);
    for (const int width : {1, 7, 8, 63, 64, 65, 129})
        for (const int percent : {3, 50, 97}) {
            const int left = -3, top = 4, height = 5;
            Bitmap packed = blank_bitmap(left, top, width, height);
            Bitmap grown;  // set dot by dot from the bottom up, growing
            DotSet dots;
            for (int y = top - height + 1; y <= top; ++y)
                for (int x = left; x < left + width; ++x)
                    if (static_cast<int>(random() % 100) < percent) {
                        set(packed, x, y);
                        set(grown, x, y);
                        dots.insert({y, x});
                    }
            const auto where = testing::Message() << width << " wide, " << percent << "% ink";
            for (int y = top - height; y <= top + 1; ++y) {
                for (int x = left - 1; x <= left + width; ++x)
                    ASSERT_EQ(test(packed, x, y), dots.count({y, x}) > 0) << where << " at " << x << "," << y;
                std::vector<std::pair<int, int>> runs;
                for_each_run(packed, y, [&](int lo, int hi) { runs.push_back({lo, hi}); });
                EXPECT_EQ(runs, runs_of_set(dots, y)) << where << " on row " << y;
            }
            DotSet seen;
            int last_y = top + 1, last_x = left - 1;
            for_each_dot(packed, [&](int x, int y) {
                EXPECT_TRUE(y < last_y || (y == last_y && x > last_x)) << where << ": out of order";
                last_y = y, last_x = x;
                seen.insert({y, x});
            });
            EXPECT_EQ(seen, dots) << where;
            crop(packed);
            EXPECT_EQ(packed, grown) << where;
            if (dots.empty()) continue;
            const InkBox box = ink_box(packed);
            EXPECT_EQ(box.top, dots.rbegin()->first) << where;
            EXPECT_EQ(box.bottom, dots.begin()->first) << where;
            int min_x = left + width, max_x = left - 1;
            for (const auto& [y, x] : dots) min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            EXPECT_EQ(box.left, min_x) << where;
            EXPECT_EQ(box.right, max_x) << where;
        }
}

TEST(Bitmap, ClearedDotsCropToTheSameBitmap) {
    Bitmap a, b;
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 3}, {-4, -2}, {2, 1}}) set(a, x, y);
    set(b, 2, 1);
    set(b, 0, 0);
    for (const auto& [x, y] : {std::pair{9, 3}, {-4, -2}}) reset(a, x, y);
    crop(a);
    EXPECT_EQ(a, b);
    reset(a, 0, 0);
    reset(a, 2, 1);
    crop(a);
    EXPECT_TRUE(empty(a));
    EXPECT_EQ(a, Bitmap{});
}

// The bits of a PSF row past the glyph's width are padding, never ink,
// whatever a file holds there.
TEST(PsfReading, PaddingPastTheWidthIsNoInk) {
    const std::string clean = tvtest::psf2_font();
    std::string dirty = clean;
    const std::size_t glyph_bytes = tvtest::fixture_glyphs().size() * 6;
    for (std::size_t at = 32; at < 32 + glyph_bytes; ++at) dirty[at] = static_cast<char>(dirty[at] | 0x0F);
    const SourceFont a = read_psf({clean.begin(), clean.end()}), b = read_psf({dirty.begin(), dirty.end()});
    EXPECT_EQ(a.glyphs, b.glyphs);
    EXPECT_FALSE(a.glyphs.empty());
}

}  // namespace
}  // namespace tvfont
