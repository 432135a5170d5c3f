#include "preview/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::preview {
namespace {

// The pixels of rows y0.. and columns x0.. as text, '#' for a dot.
std::string picture(const Bitmap& b, int x0, int y0, int w, int h) {
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) s += pixel_is_dot(b, x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

TEST(Raster, SheetSizeInPixels) {
    const Bitmap letter = make_bitmap(8.5 * 1440, 11 * 1080);
    EXPECT_EQ(letter.width, 2448);
    EXPECT_EQ(letter.height, 3168);
    const Bitmap wide = make_bitmap(14 * 1440, 11 * 1080);
    EXPECT_EQ(wide.width, 4032);
}

TEST(Raster, ADotIsRoundAndAPinWide) {
    Bitmap b = make_bitmap(1440, 1080);
    stamp_dots(b, {{0, 0}});
    EXPECT_EQ(picture(b, 0, 0, 5, 5),
              ".##..\n"
              "####.\n"
              "####.\n"
              ".##..\n"
              ".....\n");
}

TEST(Raster, DotsLandAtTheirScaledPlaces) {
    // 1/120 inch across is 2.4 pixels, 1/216 inch down 4/3 pixel; both round.
    Bitmap b = make_bitmap(1440, 1080);
    stamp_dots(b, {{12, 15}, {24, 30}});
    EXPECT_FALSE(pixel_is_dot(b, 1, 4));
    EXPECT_TRUE(pixel_is_dot(b, 2, 5));   // the first dot's left column
    EXPECT_TRUE(pixel_is_dot(b, 5, 6));   // its right column
    EXPECT_TRUE(pixel_is_dot(b, 6, 11));  // the second dot, at 5 across, 8 down
    EXPECT_FALSE(pixel_is_dot(b, 9, 9));
}

TEST(Raster, DotsAtTheEdgesStayInTheirRows) {
    // 288 pixels fill 9 words exactly: a dot at the right edge must not
    // reach into the start of the next row.
    Bitmap b = make_bitmap(1440, 1080);
    stamp_dots(b, {{1434, 500}, {1420, 1075}});
    EXPECT_TRUE(pixel_is_dot(b, 287, 134));
    for (int y = 0; y < b.height; ++y) EXPECT_FALSE(pixel_is_dot(b, 0, y)) << y;
    EXPECT_TRUE(pixel_is_dot(b, 285, 287));  // cut at the bottom edge
}

TEST(Raster, ClearingEmptiesTheSheet) {
    Bitmap b = make_bitmap(1440, 1080);
    stamp_dots(b, {{0, 0}});
    clear_bitmap(b);
    EXPECT_EQ(picture(b, 0, 0, 4, 4), "....\n....\n....\n....\n");
}

}  // namespace
}  // namespace tv::preview
