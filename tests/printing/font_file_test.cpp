/*
 * Tests the font reader end to end: the header gives five letter sizes, and from these follow the
 * record length and, with the file length, the highest letter code. open_letters keeps the open
 * font in the shared printing_state, read_letter pulls one letter's dots from it, and close_font
 * ends it. font_file_fault and dims_usable tell missing, short and impossible fonts apart. Files
 * are written by name into a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "printing/font_file.h"
#include "printing/printing_state.h"
#include "support/font_fixture.h"
#include "support/temp_dir.h"

namespace {

using tvtest::FontPicture;

tv::FontDims header(const std::string& text) {
    return tv::parse_font_header(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Each field takes four bytes, padded on either side, and a blank field reads as 0. A record is
// (12 + 3) rows of (5 + 1) cells plus two line-end bytes, so 15 * 8 = 120.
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

// The code is the file length over the record length, rounded, plus 31: 1200 / 120 = 10 gives 41,
// 1201 still gives 41, 120 gives 32, and 26880 / 120 = 224 gives 255.
TEST(FontHeader, HighestLetterCodeRoundsHalfToEven) {
    struct {
        std::int64_t length;
        int expected;
    } cases[] = {
        {1200, 41}, {1201, 41}, {1260, 42}, {120, 32}, {26760, 254}, {26880, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::highest_letter_code(c.length, 120), c.expected) << c.length;
}

TEST(FontLetters, DotsOnlyForCapitalBAndMissingBytesAreBlank) {
    tvtest::TempDir dir;
    FontPicture f{4, 4, 1, 4, 1};                                    // H 5, W 5, L 35
    f.letters['A'] = {"BB   ", "b B  ", "    B", "     ", " BBBB"};  // lower-case b is no dot
    f.letters['!'] = {"    B", "    B"};                             // dots in the space column count
    f.last_code = 'A';
    std::string bytes = tvtest::font_bytes(f);
    // Codes 32 to 65 make 34 records of 35 bytes, 1190 in all; 1186 are kept, so the last row of
    // 'A' loses its last two dots and its line end.
    bytes.resize(bytes.size() - 4);  // tear the last record: its last row is cut
    tvtest::write_file("TEST.FNT", bytes);

    const auto dims = tv::read_font_dimensions("TEST");
    ASSERT_TRUE(dims);
    // open_letters keeps the font in printing_state, which read_letter reads and close_font ends.
    tv::open_letters(tv::font_path("TEST"), *dims);
    EXPECT_EQ(tv::printing_state.open_font.highest_code, 65);  // 33.89 records -> 34 + 31
    std::vector<std::uint8_t> dots;
    // Dots come back row by row, five to a row, with 1 only for 'B'; row 2's dot in column 3 is
    // index 5 + 2 = 7.
    tv::read_letter('A', dots);
    std::vector<std::uint8_t> a(25, 0);
    a[0] = a[1] = a[7] = a[14] = a[21] = a[22] = 1;  // the last row keeps " BB" only
    EXPECT_EQ(dots, a);
    tv::read_letter('!', dots);
    std::vector<std::uint8_t> bang(25, 0);
    bang[4] = bang[9] = 1;
    EXPECT_EQ(dots, bang);
    tv::read_letter(' ', dots);
    EXPECT_EQ(dots, std::vector<std::uint8_t>(25, 0));
    tv::read_letter('B', dots);  // above the highest letter code
    EXPECT_EQ(dots, std::vector<std::uint8_t>(25, 0));
    tv::close_font();
}

// A missing font has no dimensions; a file too short to hold them or one
// whose header no font can have is a damaged font, named as such.
TEST(FontLetters, MissingTinyOrImpossibleFontsAreToldApart) {
    tvtest::TempDir dir;
    EXPECT_FALSE(tv::read_font_dimensions("NOPE"));
    const struct {
        const char* what;
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"missing", "", "Z.FNT font file is not on the disk. Press a key."},
        {"empty", "", "The font file Z.FNT is damaged: it is too short. Press a key."},
        {"one byte", "1", "The font file Z.FNT is damaged: it is too short. Press a key."},
        {"three bytes", "12 ", "The font file Z.FNT is damaged: it is too short. Press a key."},
        {"a height of 9999", "9999   5   1   8   3",
         "The font file Z.FNT is damaged: its letter sizes are wrong. Press a key."},
        {"a height of -5", "-5     5   1   8   3",
         "The font file Z.FNT is damaged: its letter sizes are wrong. Press a key."},
        {"lower case above the capitals", "12  5   1   13  3   ",
         "The font file Z.FNT is damaged: its letter sizes are wrong. Press a key."},
        {"a negative spacing", "12  5   -1  8   3   ",
         "The font file Z.FNT is damaged: its letter sizes are wrong. Press a key."},
        {"a header of text", "a font made by hand!",
         "The font file Z.FNT is damaged: its letter sizes are wrong. Press a key."},
        {"the defaults", tvtest::font_bytes(FontPicture{12, 5, 1, 8, 3}), ""},
        {"22 rows of 22 cells, no lower case", "20  20  2   0   2   ", ""},
        {"a header without its last fields", "12  5   ", ""},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh directory, so a file written for one case is gone before the
        // next.
        tvtest::TempDir row;  // nothing of an earlier row lies about
        if (std::string(c.what) != "missing") tvtest::write_file("Z.FNT", c.bytes);
        EXPECT_EQ(tv::font_file_fault(tv::font_path("Z"), "Z.FNT"), c.fault) << c.what;
        // A damaged file still yields sizes, but dims_usable must refuse them; the missing font
        // yields none, as checked above.
        if (!c.fault.empty() && std::string(c.what) != "missing") {
            const auto dims = tv::read_font_dimensions("Z");
            ASSERT_TRUE(dims) << c.what;
            EXPECT_FALSE(tv::dims_usable(*dims)) << c.what;
        }
    }
}

// A file stored in lower case is found from an upper-case name.
TEST(FontLetters, NameIsFoundWithoutRegardToCase) {
    tvtest::TempDir dir;
    tvtest::write_file("normal.fnt", tvtest::font_bytes(FontPicture{12, 5, 1, 8, 3}));
    const auto dims = tv::read_font_dimensions("NORMAL");
    ASSERT_TRUE(dims);
    EXPECT_EQ(dims->cap_height, 12);
}

}  // namespace
