#include "preview/g4_coder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tv::preview {
namespace {

// A bitmap from rows drawn as text, '#' for black.
Bitmap bitmap(const std::vector<std::string>& rows) {
    Bitmap b;
    b.width = int(rows[0].size());
    b.height = int(rows.size());
    b.words_per_row = (b.width + 31) / 32;
    b.words.assign(std::size_t(b.words_per_row) * b.height, 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (rows[y][x] == '#') b.words[y * b.words_per_row + x / 32] |= 1u << (x % 32);
    return b;
}

std::string bits_of(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    for (std::uint8_t b : bytes)
        for (int k = 7; k >= 0; --k) s += (b >> k) & 1 ? '1' : '0';
    return s;
}

const std::string eofb = "000000000001000000000001";

TEST(CcittG4, CodesRowsAgainstTheRowAbove) {
    const std::string black_3000(3000, '#');
    const struct {
        std::vector<std::string> rows;
        std::string codes;  // before EOFB
    } cases[] = {
        {{"........", "........"},
         "1"
         "1"},  // V0 at the row end
        {{"..###..."},
         "001"
         "0111"
         "10"
         "1"},  // horizontal: white 2, black 3
        {{"..###...", "..###..."},
         "001"
         "0111"
         "10"
         "1"
         "1"
         "1"
         "1"},  // again: V0 V0 V0
        {{"..###...", "...###.."},
         "001"
         "0111"
         "10"
         "1"
         "011"
         "011"
         "1"},  // VR1 VR1
        {{"..###...", ".###...."},
         "001"
         "0111"
         "10"
         "1"
         "010"
         "010"
         "1"},  // VL1 VL1
        {{"..##....", "........"},
         "001"
         "0111"
         "11"
         "1"
         "0001"
         "1"},  // pass, then V0
        {{"#......."},
         "001"
         "00110101"
         "010"
         "1"},  // white run of 0 first
        // Black 3000: make-up 2560, make-up 384, terminating 56.
        {{black_3000},
         "001"
         "00110101"
         "000000011111"
         "000000110100"
         "000000101000"},
        // White 1700 then black 100: make-up 1664 + 36, make-up 64 + 36.
        {{std::string(1700, '.') + std::string(100, '#')},
         "001"
         "011000"
         "00010101"
         "0000001111"
         "000011010100"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        encode_g4(bitmap(c.rows), out);
        const std::string want = c.codes + eofb;
        const std::string got = bits_of(out);
        ASSERT_GE(got.size(), want.size()) << c.rows[0];
        EXPECT_EQ(got.substr(0, want.size()), want) << c.rows[0];
        EXPECT_EQ(got.substr(want.size()), std::string(got.size() - want.size(), '0'));
        EXPECT_LT(got.size() - want.size(), 8u);
    }
}

TEST(CcittG4, RowsEndAtTheWidthWhateverLiesPastIt) {
    // The last pixel black: no change at the width itself; the row again
    // is V0 for its one change and V0 at the end.
    std::vector<std::uint8_t> out;
    encode_g4(bitmap({"#######", "#######"}), out);
    const std::string want =
        "001"
        "00110101"
        "00011"
        "1"
        "1" +
        eofb;
    EXPECT_EQ(bits_of(out).substr(0, want.size()), want);

    // Bits past the width in a row's last word are no pixels.
    Bitmap untidy = bitmap({std::string(36, '.'), std::string(36, '.'), "..###" + std::string(31, '.')});
    for (int y = 0; y < 3; ++y) untidy.words[y * 2 + 1] |= 0xFFFFFFF0u;
    std::vector<std::uint8_t> tidy_out;
    encode_g4(bitmap({std::string(36, '.'), std::string(36, '.'), "..###" + std::string(31, '.')}), tidy_out);
    encode_g4(untidy, out);
    EXPECT_EQ(out, tidy_out);
}

TEST(CcittG4, ATallSheetCodedInPartsJoinsThemBitForBit) {
    // Rows shifting right and back by turns: each coded against the one
    // above, the rows where a sheet is parted among them.
    for (int height : {511, 512, 601, 1000}) {
        std::vector<std::string> rows;
        std::string want =
            "001"
            "0111"
            "10"
            "1";
        for (int y = 0; y < height; ++y) {
            rows.push_back(y % 2 ? "...###.." : "..###...");
            if (y > 0)
                want += y % 2 ? "011"
                                "011"
                                "1"
                              : "010"
                                "010"
                                "1";
        }
        want += eofb;
        std::vector<std::uint8_t> out;
        encode_g4(bitmap(rows), out);
        const std::string got = bits_of(out);
        EXPECT_EQ(got.substr(0, want.size()), want) << height << " rows";
        EXPECT_EQ(got.size(), (want.size() + 7) / 8 * 8) << height << " rows";
    }
}

TEST(CcittG4, StripsAroundTheInkedBandJoinAsOnePart) {
    // A sheet with ink in a band away from its edges, the band's rows of
    // every kind (random, repeated, blank), coded by a coder that keeps its
    // helper from sheet to sheet: the same bytes as the rows coded in one
    // part, whatever bit the strips end on.
    std::mt19937 random(4);
    G4Coder coder;
    for (int sheet = 0; sheet < 3; ++sheet) {
        Bitmap b;
        b.width = 700 + 37 * sheet;
        b.height = 900;
        b.words_per_row = (b.width + 31) / 32;
        b.words.assign(std::size_t(b.words_per_row) * b.height, 0);
        b.ink_top = 100 + 50 * sheet;
        b.ink_bottom = 800 - 30 * sheet;
        for (int y = b.ink_top; y <= b.ink_bottom; ++y) {
            std::uint32_t* row = b.words.data() + std::size_t(y) * b.words_per_row;
            if (y % 7 == 3) {
                std::copy(row - b.words_per_row, row, row);  // the row above again
            } else if (y % 11 != 5) {                        // else blank
                for (int w = 0; w < b.words_per_row; ++w)
                    row[w] = std::uint32_t(random()) & std::uint32_t(random()) & std::uint32_t(random());
            }
        }
        G4Part whole;
        encode_g4_rows(b, 0, b.height, whole);
        std::vector<std::uint8_t> one_part;
        join_g4(&whole, 1, one_part);
        std::vector<std::uint8_t> out;
        encode_g4(coder, b, out);
        EXPECT_EQ(out, one_part) << "sheet " << sheet;
    }
}

}  // namespace
}  // namespace tv::preview
