// Turning source glyphs into letters: thin strokes survive narrowing and
// shrinking, letters stay apart, sizes stay inside what the font editor
// accepts, and box drawing has its arms where its character has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixture_fonts.h"
#include "fontimport/hand_letters.h"
#include "fontimport/letter_building.h"
#include "fontimport/source_font.h"
#include "support/letter_decoder.h"

namespace tvfont {
namespace {

using tvtest::letter;

using Lines = std::vector<std::string>;

// A glyph from lines of '#' and '.', the top line `top` rows above the base line.
Bitmap glyph(const Lines& lines, int top) {
    Bitmap dots;
    for (std::size_t k = 0; k < lines.size(); ++k)
        for (std::size_t x = 0; x < lines[k].size(); ++x)
            if (lines[k][x] == '#') set(dots, static_cast<int>(x), top - static_cast<int>(k));
    return dots;
}

SourceFont font_of(int width, int ascent, int descent, const std::map<char32_t, Bitmap>& glyphs) {
    SourceFont font;
    font.cell_width = width, font.ascent = ascent, font.descent = descent;
    font.cap_height = ascent, font.x_height = ascent * 2 / 3;
    font.glyphs = glyphs;
    return font;
}

int longest_stem(const Lines& lines) {
    int best = 0;
    for (std::size_t c = 0; c < lines[0].size(); ++c)
        for (std::size_t r = 0, run = 0; r < lines.size(); ++r) {
            run = lines[r][c] == '#' ? run + 1 : 0;
            best = std::max(best, static_cast<int>(run));
        }
    return best;
}

int dots_in(const Lines& lines) {
    int n = 0;
    for (const std::string& line : lines) n += static_cast<int>(std::count(line.begin(), line.end(), '#'));
    return n;
}

struct StrokeCase {
    const char* name;
    int width, ascent;  // the source cell, no descent
    SizeRequest request;
    Lines source;            // from the top of the cell
    int min_stem, max_dots;  // in the letter made of it
    int min_bar = 0;         // the longest row of dots in it at least
};
void PrintTo(const StrokeCase& c, std::ostream* out) { *out << c.name; }  // its name in listings

class ThinStrokes : public testing::TestWithParam<StrokeCase> {};

// Point sampling of every second or third source column or row skips a
// stroke one dot wide: the letter lost its stem or came out empty.
TEST_P(ThinStrokes, SurviveNarrowingAndShrinking) {
    const StrokeCase& c = GetParam();
    const SourceFont font = font_of(c.width, c.ascent, 0, {{U'l', glyph(c.source, c.ascent - 1)}});
    const FontDims d = choose_dims(font, c.request);
    std::vector<int> missing;
    const Lines made = letter(build_font_file(font, d, missing), d, 'l');
    EXPECT_GE(longest_stem(made), c.min_stem) << testing::PrintToString(made);
    EXPECT_GE(dots_in(made), 1);
    EXPECT_LE(dots_in(made), c.max_dots) << testing::PrintToString(made);
    std::size_t bar = 0;
    for (const std::string& line : made) {
        const std::size_t first = line.find('#'), last = line.rfind('#');
        if (first != std::string::npos && line.find('.', first) > last) bar = std::max(bar, last - first + 1);
    }
    EXPECT_GE(static_cast<int>(bar), c.min_bar) << testing::PrintToString(made);
}

const Lines tall_stem = {".........", "....#....", "....#....", "....#....", "....#....",
                         "....#....", "....#....", "....#....", "....#....", "....#...."};

INSTANTIATE_TEST_SUITE_P(Cases, ThinStrokes,
                         testing::Values(
                             // 9 columns onto 5: column 4 is not among the columns 0, 1, 3, 5, 7 a point sampler takes.
                             StrokeCase{"OneDotStemNarrowed", 9, 10, {10, 4, 1}, tall_stem, 9, 9},
                             // A dot one source dot across, in a column the sampler skips.
                             StrokeCase{"OneDotMarkNarrowed",
                                        9,
                                        10,
                                        {10, 4, 1},
                                        {".........", ".........", ".........", ".........", ".........", ".........",
                                         ".........", ".........", "....#....", "........."},
                                        0,
                                        1},
                             // A stem two source dots wide narrowed to half takes one column, not two.
                             StrokeCase{"TwoDotStemHalved",
                                        10,
                                        10,
                                        {10, 4, 1},
                                        {"..........", "....##....", "....##....", "....##....", "....##....",
                                         "....##....", "....##....", "....##....", "....##....", ".........."},
                                        8,
                                        8},
                             // 20 rows onto 8: the bar on the top row is not among the rows a point sampler takes.
                             StrokeCase{"OneRowBarShrunk",
                                        9,
                                        20,
                                        {8, 8, 1},
                                        {"#########", "....#....", "....#....", "....#....", "....#....",
                                         "....#....", "....#....", "....#....", "....#....", "....#....",
                                         "....#....", "....#....", "....#....", "....#....", "....#....",
                                         "....#....", "....#....", "....#....", "....#....", "....#...."},
                                        7,
                                        9 + 7,
                                        9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThinStrokes, InkOutsideTheCellIsMovedIntoIt) {
    // A proportional face's '|' one dot left of the origin, its '!' one
    // dot beyond the advance: both came out empty.
    Bitmap bar, mark;
    for (int y = -1; y <= 6; ++y) set(bar, -1, y);
    for (int y = 2; y <= 6; ++y) set(mark, 5, y);
    set(mark, 5, 0);
    const SourceFont font = font_of(5, 8, 2, {{U'|', bar}, {U'!', mark}});
    const FontDims d = choose_dims(font, {});
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing);
    EXPECT_GE(longest_stem(letter(file, d, '|')), 8);
    EXPECT_GE(longest_stem(letter(file, d, '!')), 5);
}

TEST(DistinctLetters, LettersThatDifferInTheSourceNeverComeOutTheSame) {
    // Halved, the stems of 'i' (two dots) and 'l' (one dot) both fill the
    // same column; 'E' and its accented copy are the same glyph in the
    // source and stay the same.
    const Lines two = {"..........", "....##....", "....##....", "....##....", "....##....",
                       "....##....", "....##....", "....##....", "....##....", ".........."};
    const Lines one = {"..........", "....#.....", "....#.....", "....#.....", "....#.....",
                       "....#.....", "....#.....", "....#.....", "....#.....", ".........."};
    const Lines e = {"..........", ".######...", ".#........", ".#........", ".#####....",
                     ".#........", ".#........", ".#........", ".######...", ".........."};
    const SourceFont font = font_of(
        10, 10, 0, {{U'i', glyph(two, 9)}, {U'l', glyph(one, 9)}, {U'E', glyph(e, 9)}, {U'\u00C9', glyph(e, 9)}});
    const FontDims d = choose_dims(font, {10, 4, 1});
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing);
    EXPECT_NE(letter(file, d, 'i'), letter(file, d, 'l'));
    EXPECT_EQ(longest_stem(letter(file, d, 'i')), 8);
    EXPECT_GE(longest_stem(letter(file, d, 'l')), 7);
    EXPECT_EQ(letter(file, d, 'E'), letter(file, d, 144));
}

TEST(DistinctLetters, NoImportedLetterTakesTheShapeOfABoxLine) {
    // A source '|' exactly where the single vertical line of box drawing runs.
    Lines bar(10, "..#...");
    const SourceFont font = font_of(6, 8, 2, {{U'|', glyph(bar, 7)}});
    const FontDims d{8, 5, 1, 5, 2};
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing);
    EXPECT_NE(letter(file, d, '|'), letter(file, d, 179));
    EXPECT_GE(longest_stem(letter(file, d, '|')), 9);
}

TEST(SourceMetrics, TheXHeightIsMeasuredOnTheLetterX) {
    // The property says 5, the capital height; the x of the font is 3 rows.
    std::string text = tvtest::bdf_font();
    text.replace(text.find("STARTPROPERTIES 4\n"), 18, "STARTPROPERTIES 5\nX_HEIGHT 5\n");
    SourceFont font = read_bdf({text.begin(), text.end()});
    complete_metrics(font);
    EXPECT_EQ(font.x_height, 3);
    EXPECT_EQ(font.cap_height, 5);
}

bool inside_the_editors_ranges(const FontDims& d) {
    return d.cap_height >= 4 && d.cap_height <= 20 && d.cap_width >= 4 && d.cap_width <= 20 && d.spacing >= 0 &&
           d.spacing <= std::min(9, 22 - d.cap_width) && d.lower_height >= 4 && d.lower_height <= d.cap_height &&
           d.descender >= 0 && d.descender <= 22 - d.cap_height;
}

struct SizeCase {
    const char* name;
    int width, ascent, descent;
    FontDims expected;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }  // its name in listings

class NearestSize : public testing::TestWithParam<SizeCase> {};

TEST_P(NearestSize, WithoutARequestTheSizeIsTheNearestTheEditorAccepts) {
    const SizeCase& c = GetParam();
    SourceFont font = font_of(c.width, c.ascent, c.descent, {});
    const FontDims d = choose_dims(font, {});
    EXPECT_TRUE(inside_the_editors_ranges(d));
    EXPECT_EQ(d.cap_height, c.expected.cap_height);
    EXPECT_EQ(d.cap_width, c.expected.cap_width);
    EXPECT_EQ(d.spacing, c.expected.spacing);
    EXPECT_EQ(d.lower_height, c.expected.lower_height);
    EXPECT_EQ(d.descender, c.expected.descender);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestSize,
    testing::Values(SizeCase{"FourBySix", 4, 5, 1, {8, 4, 1, 5, 2}},              // capitals 3 wide widened to 4
                    SizeCase{"TallWithoutDescent", 8, 14, 0, {20, 6, 1, 13, 0}},  // 22 rows of capitals cut to 20
                    SizeCase{"Tiny", 5, 2, 0, {4, 4, 1, 4, 0}},                   // 3 rows of capitals grown to 4
                    SizeCase{"Proportional", 6, 11, 2, {18, 5, 1, 11, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    SizeRequest request;
    std::string reason;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }  // its name in listings

class RequestedSizes : public testing::TestWithParam<RefusalCase> {};

TEST_P(RequestedSizes, OutsideTheRangesAreRefusedNamingTheRange) {
    const SourceFont font = font_of(6, 11, 2, {});
    try {
        choose_dims(font, GetParam().request);
        FAIL() << "accepted";
    } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestedSizes,
    testing::Values(RefusalCase{"NarrowCapitals", {0, 3, 1}, "the capital width is 4 to 20 columns"},
                    RefusalCase{"WideCapitals", {0, 21, 1}, "the capital width is 4 to 20 columns"},
                    RefusalCase{"TooManyRows", {23, 0, 1}, "a letter has at most 22 rows"},
                    RefusalCase{"ShortCapitals", {4, 0, 1}, "the capital height is 4 to 20 rows"},
                    RefusalCase{"ShortLowerCase", {6, 0, 1}, "the lower-case height is 4 to 5 rows"},
                    RefusalCase{"TooMuchSpacing", {0, 15, 8}, "the spacing is 0 to 7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestedSizes, InsideTheRangesAreKept) {
    const SourceFont font = font_of(6, 11, 2, {});
    const FontDims d = choose_dims(font, {11, 4, 1});
    EXPECT_EQ(letter_rows(d), 11);
    EXPECT_EQ(d.cap_width, 4);
    EXPECT_TRUE(inside_the_editors_ranges(d));
}

// Which edges of the cell a box-drawing letter's lines reach.
struct Edges {
    bool up, down, left, right;
};

Edges edges_of(const Lines& g) {
    Edges e{false, false, false, false};
    for (char c : g.front()) e.up = e.up || c == '#';
    for (char c : g.back()) e.down = e.down || c == '#';
    for (const std::string& line : g) {
        e.left = e.left || line.front() == '#';
        e.right = e.right || line.back() == '#';
    }
    return e;
}

TEST(BoxDrawing, EveryLetterReachesTheEdgesItsCharacterNames) {
    // (up, down, left, right) of U+2559 and its neighbours in code page 437.
    const std::map<int, Edges> arms = {{211, {true, false, false, true}},   // up double, right single
                                       {189, {true, false, true, false}},   // up double, left single
                                       {214, {false, true, false, true}},   // down double, right single
                                       {183, {false, true, true, false}}};  // down double, left single
    const SourceFont font = font_of(6, 11, 2, {});
    const FontDims d{12, 5, 1, 8, 3};
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing);
    for (const auto& [code, want] : arms) {
        const Edges got = edges_of(letter(file, d, code));
        EXPECT_EQ(got.up, want.up) << code;
        EXPECT_EQ(got.down, want.down) << code;
        EXPECT_EQ(got.left, want.left) << code;
        EXPECT_EQ(got.right, want.right) << code;
    }
}

class BoxDrawingInCells : public testing::TestWithParam<int> {};

// In a cell of 5 columns the double lines stood on its first column, so
// the left arm of a single line had no room: ╢ printed as ║, ╥ as ╓.
TEST_P(BoxDrawingInCells, EveryBoxLetterDiffersFromTheOthers) {
    const SourceFont font = font_of(6, 11, 2, {});
    const FontDims d{9, GetParam() - 1, 1, 6, 2};
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing);
    std::map<Lines, int> seen;
    for (int code = 179; code <= 218; ++code) {
        const auto [at, fresh] = seen.emplace(letter(file, d, code), code);
        EXPECT_TRUE(fresh) << code << " is drawn as " << at->second;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, BoxDrawingInCells, testing::Values(5, 6, 7, 8));

TEST(HandLetters, ReplaceTheImportedOnes) {
    const FontDims d{4, 4, 1, 4, 1};
    const std::string text =
        "# a comment\n\n"
        "101 e, drawn\n.##..\n####.\n#....\n.###.\n.....\n"
        "\n119\n#...#\n#.#.#\n#.#.#\n.#.#.\n.....\n";
    const std::map<int, Grid> drawn = parse_hand_letters(text, d);
    ASSERT_EQ(drawn.size(), 2u);
    const SourceFont font = font_of(5, 4, 1, {{U'e', glyph({"####", "####", "####", "####"}, 3)}});
    std::vector<int> missing;
    const std::string file = build_font_file(font, d, missing, drawn);
    EXPECT_EQ(letter(file, d, 'e'), (Lines{".##..", "####.", "#....", ".###.", "....."}));
    EXPECT_EQ(letter(file, d, 'w'), (Lines{"#...#", "#.#.#", "#.#.#", ".#.#.", "....."}));
}

struct HandCase {
    const char* name;
    std::string text, reason;
};
void PrintTo(const HandCase& c, std::ostream* out) { *out << c.name; }  // its name in listings

class HandLetterErrors : public testing::TestWithParam<HandCase> {};

TEST_P(HandLetterErrors, NameTheLine) {
    const FontDims d{2, 2, 0, 2, 0};
    try {
        parse_hand_letters(GetParam().text, d);
        FAIL() << "accepted";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandLetterErrors,
    testing::Values(HandCase{"ShortRow", "65\n##\n#\n", "line 3: a row of 2 characters \"#\" or \".\" was expected"},
                    HandCase{"OtherCharacter", "65\n#x\n..\n",
                             "line 2: a row of 2 characters \"#\" or \".\" was expected"},
                    HandCase{"NoCode", "A\n##\n..\n", "line 1: a letter's code was expected"},
                    HandCase{"CodeWithJunk", "65x\n##\n..\n", "line 1: a letter's code was expected"},
                    HandCase{"CodeOutOfRange", "255\n##\n..\n", "line 1: the code 255 is not 33 to 254"},
                    HandCase{"Twice", "65\n##\n..\n65\n##\n..\n", "line 4: the letter 65 is drawn twice"},
                    HandCase{"CutShort", "\n65\n##\n", "line 3: the last letter has 1 of its 2 rows"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvfont
