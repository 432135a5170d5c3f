// The printer stamps each sheet's bitmap as its pins fire: the sheets must
// be dot for dot those its list of struck dots draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "preview/escp.h"
#include "preview/raster.h"

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Control bytes: escape, carriage return, line feed and form feed.
constexpr std::uint8_t ESC = 27, CR = 13, LF = 10, FF = 12;

// A sheet's number and a copy of its bitmap, as the sink received them.
struct Drawn {
    int number;
    Bitmap bitmap;
};

// Runs the stream through a printer that stamps its own bitmap as pins fire, copying each sheet
// the sink is handed.
std::vector<Drawn> stamped(const Bytes& stream, double width, double height) {
    std::vector<Drawn> sheets;
    Printer p = make_printer(
        width, height,
        [&](Sheet&& s) {
            sheets.push_back({s.number, s.bitmap});
        },
        Strikes::stamped);
    feed_printer(p, stream.data(), stream.size());
    finish_printer(p);
    return sheets;
}

// Runs the stream through a printer that only lists dots, and draws each sheet's list into a new
// bitmap; expect_same_sheets checks that its size matches the stamped sheet's.
std::vector<Drawn> listed(const Bytes& stream, double width, double height) {
    std::vector<Drawn> sheets;
    Printer p = make_printer(
        width, height,
        [&](Sheet&& s) {
            Bitmap b = make_bitmap(static_cast<std::int32_t>(std::lround(width * 1440)),
                                   std::llround(height * 216) * units_per_job_unit);
            stamp_dots(b, s.dots);
            sheets.push_back({s.number, b});
        },
        Strikes::listed);
    feed_printer(p, stream.data(), stream.size());
    finish_printer(p);
    return sheets;
}

// The rows of a sheet's pixels as numbers, for comparing: the bits past the
// width are no pixels, and a bitmap never drawn on is blank.
std::vector<std::uint32_t> pixels(const Bitmap& b) {
    // A bitmap with no words is treated as all zero, so an untouched sheet compares equal to a
    // drawn blank one.
    std::vector<std::uint32_t> all(static_cast<std::size_t>(b.words_per_row) * b.height, 0);
    if (!b.words.empty()) all = b.words;
    // Keeps only the low width % 32 bits of each row's last word; for width 2448 that is 16 bits,
    // so whatever lies past the edge cannot cause a mismatch.
    if (b.width % 32)
        for (int y = 0; y < b.height; ++y) all[(y + 1) * b.words_per_row - 1] &= (1u << (b.width % 32)) - 1;
    return all;
}

void expect_same_sheets(const Bytes& stream, double width, double height, const char* what) {
    const auto a = stamped(stream, width, height);
    const auto b = listed(stream, width, height);
    // ASSERT rather than EXPECT, because the loop below indexes both lists by the same position.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].number, b[i].number) << what;
        EXPECT_EQ(a[i].bitmap.width, b[i].bitmap.width) << what;
        EXPECT_EQ(a[i].bitmap.height, b[i].bitmap.height) << what;
        EXPECT_TRUE(pixels(a[i].bitmap) == pixels(b[i].bitmap)) << what << ", sheet " << a[i].number;
        EXPECT_EQ(is_blank(a[i].bitmap), is_blank(b[i].bitmap)) << what << ", sheet " << a[i].number;
    }
}

// ESC L takes its column count low byte first; for 200 columns that is 200, 0, followed by one
// byte per column made from the column index and the seed.
Bytes graphics_line(int columns, std::uint8_t seed) {
    Bytes line = {ESC, 'L', std::uint8_t(columns & 255), std::uint8_t(columns >> 8)};
    for (int c = 0; c < columns; ++c) line.push_back(std::uint8_t(c * 37 + seed));
    return line;
}

TEST(Stamping, SheetsEqualTheirListedDots) {
    Bytes across_the_end;  // 1-inch sheets: pins reach over each sheet's end
    for (int i = 0; i < 30; ++i) {
        Bytes line = graphics_line(200, std::uint8_t(i));
        across_the_end.insert(across_the_end.end(), line.begin(), line.end());
        // The feeds grow from 17 to 220, always within a byte, so the lines fall at changing
        // places relative to the 1-inch sheet ends.
        across_the_end.insert(across_the_end.end(), {CR, ESC, 'J', std::uint8_t(17 + i * 7)});
    }
    Bytes right_edge;  // from 500/60 inch: the last columns of 8.5 inches
    const Bytes edge_line = graphics_line(40, 3);
    for (std::uint8_t down : {0, 200, 10}) {
        right_edge.insert(right_edge.end(), {CR, ESC, 'J', down, ESC, '$', 0xF4, 0x01});
        right_edge.insert(right_edge.end(), edge_line.begin(), edge_line.end());
        right_edge.insert(right_edge.end(), {ESC, '^', 0, 2, 0, 0xFF, 0x80, 0xFF, 0x80});
    }
    // A dot, two of the longest feeds, which carry the paper past whole 1-inch sheets, then a
    // second dot and two form feeds.
    Bytes skipping = {ESC, 'L', 1, 0, 0xFF, ESC, 'J', 255, ESC, 'J', 255, ESC, 'L', 1, 0, 0x81, FF, FF};
    const struct {
        const char* what;
        Bytes stream;
        double width, height;
    } cases[] = {
        {"pins across sheet ends", across_the_end, 8.5, 1},
        {"dots at the right and bottom edges", right_edge, 8.5, 1.05},
        {"feeds past whole sheets", skipping, 3, 1},
        {"blank sheets between form feeds", {FF, FF, ESC, 'L', 1, 0, 0x80, FF, FF}, 8.5, 11},
    };
    for (const auto& c : cases) expect_same_sheets(c.stream, c.width, c.height, c.what);
}

TEST(Stamping, RandomBytesGiveTheSameSheets) {
    // A fixed seed keeps the stream the same on every run, so a failure can be reproduced.
    std::mt19937 random(9);
    Bytes stream(200000);
    for (auto& b : stream) b = static_cast<std::uint8_t>(random());
    expect_same_sheets(stream, 4, 2, "random bytes");
}

TEST(Stamping, ABitmapTakenBySheetSinkIsReplacedByItsSpare) {
    // The sink keeps the inked bitmap and leaves one without words: the
    // next sheet is drawn into that, from blank.
    std::vector<Bitmap> kept;
    // A 3-by-1-inch sheet; the sink takes the inked bitmap and returns one with only its shape, so
    // the printer must ink the next sheet into that without finding old dots.
    Printer p = make_printer(
        3, 1,
        [&](Sheet&& s) {
            kept.push_back(std::move(s.bitmap));
            s.bitmap = bitmap_shape(3 * 1440, 1080);
        },
        Strikes::stamped);
    // A dot, a form feed, a move to the right with ESC $, and a second dot, so the second sheet's
    // dot lands in a column that differs from the first's.
    const Bytes stream = {ESC, 'L', 1, 0, 0x80, FF, ESC, '$', 1, 0, ESC, 'L', 1, 0, 0x80};
    feed_printer(p, stream.data(), stream.size());
    // The count matches the two sheets the sink kept.
    EXPECT_EQ(finish_printer(p), 2);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(pixel_is_dot(kept[0], 1, 1));
    // Column 1 is empty on the second sheet, so the first sheet's dot did not carry over into the
    // replacement bitmap.
    EXPECT_FALSE(pixel_is_dot(kept[1], 1, 1));
    EXPECT_TRUE(pixel_is_dot(kept[1], 6, 1));
}

}  // namespace
}  // namespace tv::preview
