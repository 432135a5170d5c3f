// A sheet drawn as braille text holds the sheet's dots at the head's own
// pitch: read back cell by cell, every place of 1/120 by 1/72 inch is set
// exactly where a dot's centre lies, turned or not, and torvel-render
// writes it sheet by sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "preview/braille.h"
#include "preview/escp.h"
#include "support/temp_dir.h"

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Places = std::set<std::pair<int, int>>;  // (column, row)

// The places a braille text sets, read back from its UTF-8 cells.
Places read_back(const std::string& text) {
    static const int bit_x[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    static const int bit_y[8] = {0, 1, 2, 0, 1, 2, 3, 3};
    Places places;
    int line = 0, cell = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            ++line, cell = 0, ++i;
            continue;
        }
        const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]),
                   b2 = static_cast<unsigned char>(text[i + 2]);
        const int c = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
        EXPECT_EQ(c & 0xFF00, 0x2800) << "not a braille cell";
        for (int k = 0; k < 8; ++k)
            if (c & (1 << k)) places.insert({cell * 2 + bit_x[k], line * 4 + bit_y[k]});
        ++cell, i += 3;
    }
    return places;
}

// The dots of each sheet of `stream` on paper `w` by `h` inches.
std::vector<std::vector<Dot>> sheets_of(const Bytes& stream, double w, double h) {
    std::vector<std::vector<Dot>> sheets;
    Printer p = make_printer(w, h, [&](Sheet&& s) { sheets.push_back(std::move(s.dots)); });
    feed_printer(p, stream.data(), stream.size());
    finish_printer(p);
    return sheets;
}

// Where a dot's centre lies at the head's pitch (1/72 inch is 15 units).
std::pair<int, int> place_of(const Dot& d) { return {(d.x + 10) / 12, (2 * d.y + 15) / 30}; }

// The sheet view shows a 24-pin sheet on the 9-pin grid, so that it keeps
// its shape: each fine pin's dot (1/144 inch, its centre 3.75 units below
// its place) falls into the 1/72-inch row that holds its centre.
TEST(Braille, TwentyFourPinDotsOnTheNinePinGridFallIntoTheRowOfTheirCentre) {
    const struct {
        Dot dot;
        int column, row;
    } cases[] = {
        {{0, 0}, 0, 0},  {{0, 6}, 0, 0}, {{0, 12}, 0, 1}, {{0, 18}, 0, 1},     {{0, 24}, 0, 1},
        {{0, 30}, 0, 2}, {{6, 0}, 0, 0}, {{7, 0}, 1, 0},  {{12, 1074}, 1, 71}, {{1428, 0}, 119, 0},
    };
    for (const auto& c : cases) {
        const DotGrid g = dot_grid({c.dot}, x_units_per_inch, y_units_per_inch, Pins::twenty_four, pin_pitch);
        EXPECT_EQ(g.columns, 120);
        EXPECT_EQ(g.rows, 72) << "the 9-pin grid's rows, whatever the kind";
        int set = 0;
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.columns; ++x)
                if (g.at(x, y)) {
                    ++set;
                    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.column, c.row))
                        << "dot at " << c.dot.x << "," << c.dot.y;
                }
        EXPECT_EQ(set, 1) << "dot at " << c.dot.x << "," << c.dot.y;
    }
}

TEST(Braille, EveryDotIsAtThePlaceThatHoldsItsCentre) {
    std::mt19937 random(27);
    Bytes stream;
    const auto add = [&](std::initializer_list<int> bytes) {
        for (int b : bytes) stream.push_back(static_cast<std::uint8_t>(b));
    };
    // Eight-pin lines at 120 to the inch, one pin apart and at finer steps;
    // then lines at 240 to the inch and 60, whose dots fall between places
    // or skip them.
    for (int k = 0; k < 12; ++k) {
        add({27, 'L', 90, 0});
        for (int c = 0; c < 90; ++c) stream.push_back(static_cast<std::uint8_t>(random()));
        add({13, 27, 'J', k % 3 == 0 ? 1 : 24});
    }
    for (int mode : {3, 0}) {
        add({27, '*', mode, 80, 0});
        for (int c = 0; c < 80; ++c) stream.push_back(static_cast<std::uint8_t>(random()));
        add({13, 27, 'J', 25});
    }
    const auto sheets = sheets_of(stream, 2, 2);
    ASSERT_EQ(sheets.size(), 1u);
    Places want;
    for (const Dot& d : sheets[0]) want.insert(place_of(d));
    const DotGrid grid = dot_grid(sheets[0], 2 * 1440, 2 * 1080);
    EXPECT_EQ(grid.columns, 240);
    EXPECT_EQ(grid.rows, 144);
    EXPECT_EQ(read_back(braille_text(grid)), want);

    // Turned, the sheet's right edge is the top: (x, y) reads as
    // (y, columns - 1 - x).
    Places turned_want;
    for (const auto& [x, y] : want) turned_want.insert({y, grid.columns - 1 - x});
    EXPECT_EQ(read_back(braille_text(turned(grid))), turned_want);
}

TEST(Braille, BlankRowsAreBlankCellsAndLinesEndAtTheirLastDot) {
    // One dot, the top pin, 3/72 inch down and 5/120 across.
    const std::vector<Dot> dots = {{5 * 12, 3 * pin_pitch}};
    const std::string text = braille_text(dot_grid(dots, 1440, 1080));
    // 18 lines of cells (72 rows); the first holds the dot in its third
    // cell, fourth row: blank cells before it, nothing after it.
    EXPECT_EQ(text.substr(0, 10), "\xE2\xA0\x80\xE2\xA0\x80\xE2\xA2\x80\n");
    EXPECT_EQ(text.size(), 10u + 17u);
}

TEST(Braille, TheRendererWritesEachSheetAndRefusesAnotherOutput) {
    tvtest::TempDir dir;
    // Two sheets of 1 inch, a dot at the top left of each.
    tvtest::write_file("S.PRN", std::string("\x1bL\x01\x00\x80\x0c\x1bL\x01\x00\x80", 11));
    const std::string render = std::string(TORVEL_BINARY_DIR) + "/torvel-render S.PRN ";
    ASSERT_EQ(std::system((render + "- --braille --paper 1x1 >OUT.TXT 2>ERR.TXT").c_str()), 0)
        << tvtest::read_file("ERR.TXT");
    const std::string sheet = "\xE2\xA0\x81\n" + std::string(17, '\n');
    EXPECT_EQ(tvtest::read_file("OUT.TXT"), sheet + "\f" + sheet);
    for (const char* wrong : {"OUT.PDF --braille", "- --braille --raster", "-"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(WEXITSTATUS(std::system((render + wrong + " >/dev/null 2>ERR.TXT").c_str())), 2);
    }
}

}  // namespace
}  // namespace tv::preview
