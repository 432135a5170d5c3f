// The header record: the five dimensions written and read back in both
// justifications, blanks and short headers, and the highest letter code a
// file's length gives.
#include <gtest/gtest.h>

#include <string>

#include "fontformat/font_format.h"

namespace {

using tv::FontDims;

FontDims header(const std::string& text) {
    return tv::parse_font_header(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void expect_dims(const FontDims& got, const FontDims& want, const std::string& what) {
    EXPECT_EQ(got.cap_height, want.cap_height) << what;
    EXPECT_EQ(got.cap_width, want.cap_width) << what;
    EXPECT_EQ(got.spacing, want.spacing) << what;
    EXPECT_EQ(got.lower_height, want.lower_height) << what;
    EXPECT_EQ(got.descender, want.descender) << what;
}

std::string shown(const FontDims& d) {
    return std::to_string(d.cap_height) + "," + std::to_string(d.cap_width) + "," + std::to_string(d.spacing) + "," +
           std::to_string(d.lower_height) + "," + std::to_string(d.descender);
}

TEST(FontHeader, ReadsBothLayoutsAndBlanks) {
    const tv::FontDims left = header("12  5   1   8   3   ");
    const tv::FontDims right = header("  12   5   1   8   3");
    for (const tv::FontDims& d : {left, right}) {
        EXPECT_EQ(d.cap_height, 12);
        EXPECT_EQ(d.cap_width, 5);
        EXPECT_EQ(d.spacing, 1);
        EXPECT_EQ(d.lower_height, 8);
        EXPECT_EQ(d.descender, 3);
        EXPECT_EQ(tv::record_length(d), 120);
    }
    EXPECT_EQ(header("    5   1   8   3   ").cap_height, 0);
    EXPECT_EQ(header("12  5").spacing, 0);  // a short header reads the rest as blanks
}

TEST(FontHeader, HighestLetterCodeRoundsHalfToEven) {
    struct {
        std::int64_t length;
        int expected;
    } cases[] = {
        {1200, 41}, {1201, 41}, {1260, 42}, {120, 32}, {26760, 254}, {26880, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::highest_letter_code(c.length, 120), c.expected) << c.length;
}

// Every header written reads back as the dimensions it was written from:
// the fields alone in both justifications over everything four bytes can
// say, and the whole header records over what the font editor writes.
TEST(FontHeader, WrittenHeadersReadBackAsTheirDimensions) {
    const FontDims fields[] = {
        {12, 5, 1, 8, 3}, {1, 1, 0, 0, 0},          {22, 22, 0, 22, 0},   {20, 13, 9, 20, 2},
        {4, 4, 0, 4, 0},  {9999, 9999, 9999, 0, 9}, {-5, -999, -1, 0, 0}, {100, 10, 1000, 7, 21},
    };
    for (const FontDims& d : fields)
        for (const bool right : {false, true}) {
            const std::string text = tv::header_fields(d, right);
            EXPECT_EQ(text.size(), 20u) << shown(d);
            expect_dims(header(text), d, shown(d) + (right ? " right" : " left"));
        }
    const FontDims records[] = {
        {12, 5, 1, 8, 3},
        {tv::min_capital, tv::min_capital, 0, tv::min_capital, 0},
        {tv::max_capital, tv::max_capital - tv::max_spacing, tv::max_spacing, tv::max_capital, 2},
        {tv::max_capital, 22, 0, 4, 2},
        {tv::min_capital, 4, 0, 4, tv::max_letter_rows - tv::min_capital},
    };
    for (const FontDims& d : records) {
        const std::string plain = tv::header_record(d), editing = tv::editing_header_record(d);
        EXPECT_EQ(plain.size(), static_cast<std::size_t>(tv::record_length(d))) << shown(d);
        EXPECT_EQ(editing.size(), static_cast<std::size_t>(tv::record_length(d))) << shown(d);
        expect_dims(header(plain), d, shown(d) + " header record");
        expect_dims(header(editing), d, shown(d) + " editing header record");
        EXPECT_TRUE(tv::dims_usable(header(plain))) << shown(d);
    }
}

}  // namespace
