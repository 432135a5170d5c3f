// Reading each source format and turning its glyphs into letters.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture_fonts.h"
#include "fontimport/letter_building.h"
#include "fontimport/source_font.h"
#include "support/letter_decoder.h"
#include "support/temp_dir.h"

namespace tvfont {
namespace {

using tvtest::letter;

SourceFont fixture_bdf() {
    const std::string text = tvtest::bdf_font();
    SourceFont font = read_bdf({text.begin(), text.end()});
    complete_metrics(font);
    return font;
}

struct FormatCase {
    const char* name;
    std::string file_name;
    std::string bytes;
    int cell_width = 4;  // PSF 1 glyphs are always 8 dots wide
    bool sparse = true;  // a PSF 1 font without a table has a glyph in every slot
};
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }  // its name in listings

class EachFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(EachFormat, ReadsTheDotsAndMapsThemToCodePage437) {
    tvtest::TempDir dir;
    tvtest::write_file(GetParam().file_name, GetParam().bytes);
    const SourceFont font = read_source_font(GetParam().file_name);
    EXPECT_EQ(font.ascent, 5);
    EXPECT_EQ(font.descent, 1);
    EXPECT_EQ(font.cap_height, 5);
    EXPECT_EQ(font.x_height, 3);
    // The fixture's own size, narrower than the font editor's capitals:
    // every dot lands where it was.
    const FontDims d{5, GetParam().cell_width - 1, 1, 3, 1};
    const std::string pad(static_cast<std::size_t>(GetParam().cell_width - 4), '.');
    const auto padded = [&](std::vector<std::string> lines) {
        for (std::string& line : lines) line += pad;
        return lines;
    };
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing);
    EXPECT_EQ(file.size(), static_cast<std::size_t>(223 * 6 * (GetParam().cell_width + 2)));
    EXPECT_EQ(file.substr(0, 20), "5   " + std::to_string(GetParam().cell_width - 1) + "   1   3   1   ");
    using Lines = std::vector<std::string>;
    EXPECT_EQ(letter(file, d, 'H'), padded(Lines{"#..#", "#..#", "####", "#..#", "#..#", "...."}));
    EXPECT_EQ(letter(file, d, 'p'), padded(Lines{"....", "....", "###.", "#.#.", "###.", "#..."}));
    EXPECT_EQ(letter(file, d, 130), padded(Lines{"....", ".#..", "###.", "#...", ".##.", "...."}));  // e acute
    // Box drawing is drawn to the cell edges whatever the source holds.
    const std::vector<std::string> box = letter(file, d, 196);
    EXPECT_EQ(box[2], std::string(static_cast<std::size_t>(letter_cells(d)), '#'));
    EXPECT_EQ(std::count(box.begin(), box.end(), box[2]), 1);
    for (const std::string& line : letter(file, d, 179)) EXPECT_EQ(std::count(line.begin(), line.end(), '#'), 1);
    EXPECT_EQ(letter(file, d, 'A'), padded(Lines(6, "....")));
    for (int code : {72, 112, 120, 130, 179, 196, 219})
        EXPECT_EQ(std::count(missing.begin(), missing.end(), code), 0) << code;
    if (!GetParam().sparse) return;
    EXPECT_EQ(std::count(missing.begin(), missing.end(), 'A'), 1);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), 131), 1);  // a circumflex, not in the fixture
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EachFormat,
    testing::Values(FormatCase{"Bdf", "f.bdf", tvtest::bdf_font()}, FormatCase{"Pcf", "f.pcf", tvtest::pcf_font()},
                    FormatCase{"Psf2", "f.psf", tvtest::psf2_font()},
                    FormatCase{"Psf1WithoutTable", "f.psf", tvtest::psf1_font(), 8, false},
                    FormatCase{"GzippedPsf2", "f.psf.gz", tvtest::gzipped(tvtest::psf2_font())},
                    FormatCase{"GzippedPcf", "f.pcf.gz", tvtest::gzipped(tvtest::pcf_font())},
                    // More glyphs than a signed 16-bit count holds.
                    FormatCase{"PcfOfAWholePlane", "f.pcf.gz", tvtest::gzipped(tvtest::pcf_font(8, true, 40000))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BdfReading, TheCellComesFromTheBoundingBoxWithoutItsProperties) {
    std::string text = tvtest::bdf_font();
    for (const std::string property : {"FONT_ASCENT 5\n", "FONT_DESCENT 1\n"})
        text.erase(text.find(property), property.size());
    const SourceFont font = read_bdf({text.begin(), text.end()});
    // FONTBOUNDINGBOX 4 6 0 -1: 6 rows, the lowest 1 below the base line.
    EXPECT_EQ(font.ascent, 5);
    EXPECT_EQ(font.descent, 1);
}

TEST(Resampling, KeepsTheProportionsOnPaper) {
    // 4 by 6 square pixels: a row is 3/5 of a column on paper, so the 6
    // rows become 10; the capitals, 3 columns, are widened to the 4 the
    // font editor takes at least.
    const SourceFont font = fixture_bdf();
    const FontDims d = choose_dims(font, {});
    EXPECT_EQ(letter_rows(d), 10);
    EXPECT_EQ(letter_cells(d), 5);
    EXPECT_EQ(d.descender, 2);
    EXPECT_EQ(d.cap_height, 8);
    EXPECT_EQ(d.lower_height, 5);
}

TEST(Resampling, AFaceTooTallForTheFileShrinksInBothDirections) {
    SourceFont font;
    font.ascent = 14, font.descent = 4, font.cell_width = 9, font.cap_height = 13, font.x_height = 9;
    const FontDims d = choose_dims(font, {});
    EXPECT_EQ(letter_rows(d), 22);  // 18 rows would take 30
    EXPECT_EQ(letter_cells(d), 7);  // 9 columns times 22/30
    EXPECT_EQ(d.spacing, 1);
}

TEST(Resampling, DoublingRepeatsEveryRowOfAnEvenLetter) {
    const SourceFont font = fixture_bdf();
    const FontDims d{10, 3, 1, 6, 2};  // the fixture's cell, every row doubled
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(letter(file, d, 'x'),
              (Lines{"....", "....", "....", "....", "#.#.", "#.#.", ".#..", ".#..", "#.#.", "#.#.", "....", "...."}));
    // A horizontal bar stays one row thin; the stems take the stretch.
    const Lines h = letter(file, d, 'H');
    EXPECT_EQ(std::count(h.begin(), h.end(), "####"), 1);
    EXPECT_EQ(std::count(h.begin(), h.end(), "#..#"), 9);
}

}  // namespace
}  // namespace tvfont

namespace tvfont {
namespace {

// A glyph's rows may stop at their last inked digit, so a small file can
// give a glyph a box of 32767 by 32767 dots with a dot in two corners:
// refused, rather than held as a bitmap of 128 MB.
TEST(BdfReading, GlyphBoxesLargerThanAnyFontAreRefused) {
    const auto font_with_box = [](int size) {
        std::string text =
            "STARTFONT 2.1\nFONT_ASCENT 14\nFONT_DESCENT 2\nSTARTCHAR H\nENCODING 72\nDWIDTH 16 0\nBBX " +
            std::to_string(size) + " " + std::to_string(size) + " 0 0\nBITMAP\n80\n";
        for (int k = 2; k < size; ++k) text += "\n";
        text += std::string(static_cast<std::size_t>((size + 7) / 8 * 2 - 1), '0') + "1\nENDCHAR\n";
        return text;
    };
    const std::string huge = font_with_box(32767);
    EXPECT_THROW(read_bdf({huge.begin(), huge.end()}), ImportError);
    const std::string large = font_with_box(2000);
    const SourceFont font = read_bdf({large.begin(), large.end()});
    const InkBox box = ink_box(font.glyphs.at(U'H'));
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 1999);
    EXPECT_EQ(box.top, 1999);
    EXPECT_EQ(box.bottom, 0);
}

}  // namespace
}  // namespace tvfont

namespace tvfont {
namespace {

// A PSF 2 header of no glyphs is not bounded by its file: its cell of
// 67 million columns was taken as the font's.
TEST(PsfReading, AFontOfNoGlyphsIsRefused) {
    std::string bytes = "\x72\xb5\x4a\x86";
    for (std::uint32_t v : {0u, 32u, 0u, 0u, 1253376000u, 134u, 67117056u}) tvtest::put32(bytes, v);
    EXPECT_THROW(read_psf({bytes.begin(), bytes.end()}), ImportError);
}

}  // namespace
}  // namespace tvfont
