// A letter record: W x H dots written as rows of "B" and blanks ended by
// CR LF, and read back, whole or cut short, at the smallest and largest
// letters a file holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fontformat/font_format.h"

namespace {

using tv::FontDims;
using Dots = std::vector<std::uint8_t>;

std::vector<std::uint8_t> read_dots(const FontDims& d, const std::string& record, std::size_t n) {
    Dots dots;
    tv::record_dots(d, reinterpret_cast<const std::uint8_t*>(record.data()), n, dots);
    return dots;
}

// Letters of every kind on a grid of W x H: none, all, a chequer, and the
// four corners alone (the dots at the ends of rows, next to CR LF).
std::vector<Dots> letters(const FontDims& d) {
    const int w = tv::letter_cells(d), h = tv::letter_rows(d);
    const auto at = [&](int r, int c) { return static_cast<std::size_t>(r * w + c); };
    std::vector<Dots> all(3, Dots(static_cast<std::size_t>(w * h), 0));
    std::fill(all[1].begin(), all[1].end(), 1);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) all[2][at(r, c)] = (r + c) % 2 ? 7 : 0;  // any non-zero is a dot
    for (const auto& [r, c] : {std::pair{0, 0}, {0, w - 1}, {h - 1, 0}, {h - 1, w - 1}}) {
        all.emplace_back(static_cast<std::size_t>(w * h), 0);
        all.back()[at(r, c)] = 1;
    }
    return all;
}

TEST(LetterRecord, DotsWrittenReadBackAtEverySizeLimit) {
    const FontDims sizes[] = {
        {12, 5, 1, 8, 3},
        {1, 1, 0, 0, 0},                                       // one dot
        {tv::max_letter_rows, tv::max_letter_cells, 0, 4, 0},  // the largest letter a file holds
        {tv::max_capital, tv::max_capital - tv::max_spacing, tv::max_spacing, 8, 2},
        {1, tv::max_letter_cells, 0, 0, 0},     // one row
        {1, 1, 0, 0, tv::max_letter_rows - 1},  // one column
    };
    for (const FontDims& d : sizes) {
        const std::size_t length = static_cast<std::size_t>(tv::record_length(d));
        const int w = tv::letter_cells(d);
        for (const Dots& dots : letters(d)) {
            const std::string record = tv::letter_record(d, dots);
            ASSERT_EQ(record.size(), length) << w << "x" << tv::letter_rows(d);
            for (std::size_t end = w; end <= length; end += static_cast<std::size_t>(w + 2))
                EXPECT_EQ(record.substr(end, 2), "\r\n") << w << "x" << tv::letter_rows(d);
            Dots want = dots;
            for (std::uint8_t& v : want) v = v != 0;
            EXPECT_EQ(read_dots(d, record, length), want) << w << "x" << tv::letter_rows(d);
            // A record cut short (the end of a damaged file): the dots it
            // holds, none past its end.
            const std::size_t half = length / 2;
            Dots cut = want;
            for (std::size_t k = 0; k < cut.size(); ++k) {
                const std::size_t at =
                    k / static_cast<std::size_t>(w) * static_cast<std::size_t>(w + 2) + k % static_cast<std::size_t>(w);
                if (at >= half) cut[k] = 0;
            }
            EXPECT_EQ(read_dots(d, record, half), cut) << w << "x" << tv::letter_rows(d) << " cut at " << half;
        }
        EXPECT_EQ(tv::letter_record(d, Dots(length, 0)), tv::blank_letter_image(d));
    }
}

// Only a capital B is a dot: the blanks, a lower-case b and any other byte
// a damaged or hand-edited file may hold are none.
TEST(LetterRecord, OnlyCapitalBIsADot) {
    const FontDims d{1, 4, 0, 0, 0};
    EXPECT_EQ(read_dots(d, "Bb*B\r\n", 6), (Dots{1, 0, 0, 1}));
    EXPECT_EQ(read_dots(d, std::string("\0B \xc2", 4) + "\r\n", 6), (Dots{0, 1, 0, 0}));
}

}  // namespace
