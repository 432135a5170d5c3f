// The two kinds of printer read the same bytes with their own distances:
// where each command puts the dots of a 24-pin printer, and what each kind
// passes over because it lacks the command.
#include "preview/escp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preview/braille.h"

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A dot's sheet number and place; the defaulted comparisons order by sheet, then x, then y, so
// whole printouts can be sorted and compared as vectors.
struct Place {
    int sheet, x, y;
    bool operator==(const Place&) const = default;
    auto operator<=>(const Place&) const = default;
};

// Lets gtest print a Place readably when an expectation on dots fails.
void PrintTo(const Place& p, std::ostream* os) { *os << "{sheet " << p.sheet << ", x " << p.x << ", y " << p.y << "}"; }

// What one run yields: the dots of every sheet, the notes the printer took, and the sheet count
// finish_printer returned.
struct Printout {
    std::vector<Place> dots;  // sorted
    std::vector<std::string> notes;
    int finished = 0;
};

// Runs the whole stream through a listing printer of the given kind on 8.5-inch-wide paper, tags
// each dot with its sheet's number, takes the notes after finishing, and sorts the dots so results
// do not depend on the order sheets listed them.
Printout print(Pins kind, const Bytes& stream, double height = 11) {
    Printout r;
    Printer p = make_printer(
        8.5, height,
        [&r](const Sheet& s) {
            for (const Dot& d : s.dots) r.dots.push_back({s.number, d.x, d.y});
        },
        Strikes::listed, kind);
    feed_printer(p, stream.data(), stream.size());
    r.finished = finish_printer(p);
    r.notes = take_notes(p);
    std::sort(r.dots.begin(), r.dots.end());
    return r;
}

// Joins the byte parts in the order given.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& b : parts) all.insert(all.end(), b.begin(), b.end());
    return all;
}

constexpr std::uint8_t ESC = 27, CR = 13, LF = 10, FF = 12, HT = 9;
// Appended after a move, its one dot shows where the head and paper stood.
const Bytes dot = {ESC, 'L', 1, 0, 0x80};  // one dot at the head, top pin

// Units of 1/1080 inch down, 1/1440 across.
constexpr int inch_down = 1080, inch_across = 1440;

// Each case moves the paper, then strikes the dot; its y, in 1/1080 inch, must match and no note
// may be left. For example ESC ( v back: ESC J 100 is 600 units, ESC ( U 20 sets a unit of 1/180
// inch, 0xFFF6 is -10, so 600 - 60 = 540, that is 90/180 inch. In the longer ESC ( v, the two LF
// bytes are its third and fourth data bytes, so they feed nothing and y is 2/360 inch, 6 units.
TEST(Pins, TwentyFourPinDistancesDown) {
    const struct {
        const char* what;
        Bytes moves;
        int y;
    } cases[] = {
        {"power-on line spacing, 1/6 inch", {LF}, inch_down / 6},
        {"ESC 3 n: n/180 inch", {ESC, '3', 30, LF}, 30 * inch_down / 180},
        {"ESC J n: n/180 inch", {ESC, 'J', 1}, inch_down / 180},
        {"ESC J 255", {ESC, 'J', 255}, 255 * inch_down / 180},
        {"ESC A n: n/60 inch", {ESC, 'A', 10, LF}, 10 * inch_down / 60},
        {"ESC + n: n/360 inch", {ESC, '+', 1, LF, LF}, 2 * inch_down / 360},
        {"ESC 0: 1/8 inch", {ESC, '0', LF}, inch_down / 8},
        {"ESC 2: 1/6 inch", {ESC, '3', 1, ESC, '2', LF}, inch_down / 6},
        {"ESC @ resets the spacing", {ESC, '3', 1, ESC, '@', LF}, inch_down / 6},
        {"ESC ( V: 1/360 inch from the top of the page", {ESC, 'J', 90, ESC, '(', 'V', 2, 0, 100, 0}, 100 * 3},
        {"ESC ( V in the unit of ESC ( U (1/60 inch)",
         {ESC, '(', 'U', 1, 0, 60, ESC, '(', 'V', 2, 0, 10, 0},
         10 * inch_down / 60},
        {"ESC ( V past the page's end is passed over", {ESC, '(', 'V', 2, 0, 0x20, 0x1F}, 0},
        {"ESC ( v: forward by 1/360 inch", {ESC, '(', 'v', 2, 0, 36, 0}, inch_down / 10},
        {"ESC ( v back, in the unit of ESC ( U (1/180 inch)",
         {ESC, 'J', 100, ESC, '(', 'U', 1, 0, 20, ESC, '(', 'v', 2, 0, 0xF6, 0xFF},
         90 * inch_down / 180},
        {"ESC ( U is reset by ESC @", {ESC, '(', 'U', 1, 0, 60, ESC, '@', ESC, '(', 'v', 2, 0, 1, 0}, 3},
        {"a longer ESC ( v takes its first bytes", {ESC, '(', 'v', 4, 0, 2, 0, LF, LF}, 6},
        {"ESC f 1 n: n lines", {ESC, '3', 10, ESC, 'f', 1, 3}, 3 * 60},
    };
    for (const auto& c : cases) {
        const Printout r = print(Pins::twenty_four, cat({c.moves, dot}));
        EXPECT_EQ(r.dots, (std::vector<Place>{{1, 0, c.y}})) << c.what;
        // None of these commands is one the 24-pin kind lacks, so any note here means a command
        // was misread.
        EXPECT_TRUE(r.notes.empty()) << c.what << ": " << (r.notes.empty() ? "" : r.notes[0]);
    }
}

TEST(Pins, TwentyFourPinDistancesAcross) {
    const struct {
        const char* what;
        Bytes moves;
        int x;
    } cases[] = {
        {"ESC $: 1/60 inch", {ESC, '$', 10, 0}, 10 * inch_across / 60},
        {"ESC $ in the unit of ESC ( U", {ESC, '(', 'U', 1, 0, 20, ESC, '$', 10, 0}, 10 * inch_across / 180},
        {"ESC \\ in draft: 1/120 inch", {ESC, '\\', 10, 0}, 10 * inch_across / 120},
        {"ESC \\ in letter quality: 1/180 inch", {ESC, 'x', 1, ESC, '\\', 10, 0}, 10 * inch_across / 180},
        {"ESC \\ back", {ESC, '$', 10, 0, ESC, 'x', '1', ESC, '\\', 0xF6, 0xFF}, 240 - 80},
        {"ESC \\ in the unit of ESC ( U", {ESC, '(', 'U', 1, 0, 10, ESC, '\\', 10, 0}, 10 * inch_across / 360},
        {"a letter: 1/10 inch", {'A'}, inch_across / 10},
    };
    for (const auto& c : cases) {
        const Printout r = print(Pins::twenty_four, cat({c.moves, dot}));
        EXPECT_EQ(r.dots, (std::vector<Place>{{1, c.x, 0}})) << c.what;
    }
}

// The dots of one graphics command's columns, each fed the given bytes.
std::vector<Place> columns(Pins kind, const Bytes& command, std::initializer_list<Bytes> data) {
    // Builds the command, a two-byte column count (low byte the number of data entries, high byte
    // 0), then each column's bytes, so at most 255 columns.
    Bytes stream = command;
    stream.push_back(static_cast<std::uint8_t>(data.size()));
    stream.push_back(0);
    for (const Bytes& b : data) stream.insert(stream.end(), b.begin(), b.end());
    stream.insert(stream.end(), dot.begin(), dot.end());  // where the line ends
    return print(kind, stream).dots;
}

// ESC L and ESC * 1 strike at 120 columns to the inch, so the dot after one column lands 12 units
// across; their eight pins fall 18 units apart down.
TEST(Pins, TwentyFourPinBitImages) {
    // 8-dot images fire every third pin: 1/60 inch apart.
    std::vector<Place> every_third;
    for (int k = 0; k < 8; ++k) every_third.push_back({1, 0, k * inch_down / 60});
    every_third.push_back({1, inch_across / 120, 0});
    EXPECT_EQ(columns(Pins::twenty_four, {ESC, 'L'}, {{0xFF}}), every_third);
    EXPECT_EQ(columns(Pins::twenty_four, {ESC, '*', 1}, {{0xFF}}), every_third);

    // 24-dot images: 3 bytes a column, the top pin the first byte's top bit,
    // the pins 1/180 inch apart.
    const struct {
        std::uint8_t mode;
        int dpi;
    } modes[] = {{32, 60}, {33, 120}, {38, 90}, {39, 180}, {40, 360}};
    for (const auto& m : modes) {
        // Steps across per column: 60 dpi gives 24 units, 90 gives 16, 120 gives 12, 180 gives 8
        // and 360 gives 4.
        const int step = inch_across / m.dpi;
        const std::vector<Place> want = {
            {1, 0, 0},                        // column 1: pin 1
            {1, step, 8 * inch_down / 180},   // column 2: pin 9
            {1, step, 23 * inch_down / 180},  // and pin 24
            {1, 2 * step, 0},                 // the next command goes on here
        };
        // Column 2's bytes 0, 0x80, 0x01 are the second byte's top bit, pin 9, and the third
        // byte's low bit, pin 24; pins lie 6 units apart, 1/180 inch.
        EXPECT_EQ(columns(Pins::twenty_four, {ESC, '*', m.mode}, {{0x80, 0, 0}, {0, 0x80, 0x01}}), want)
            << "ESC * " << int(m.mode);
    }
}

// At 360 dots to the inch a column is 4 units; a pin fired in one column is not fired in the next
// even when the data asks for it.
TEST(Pins, ThreeHundredSixtyDotsToTheInchNeverFireAPinInAdjacentColumns) {
    const std::vector<Place> dots =
        columns(Pins::twenty_four, {ESC, '*', 40}, {{0xC0, 0, 0}, {0xC0, 0, 0}, {0x80, 0, 0}, {0x40, 0, 0}});
    // Column 2 repeats column 1's pins and fires none; column 3 fires pin 1
    // again, column 4 pin 2 (its neighbour fired only pin 1).
    const std::vector<Place> want = {{1, 0, 0}, {1, 0, 6}, {1, 8, 0}, {1, 12, 6}, {1, 16, 0}};
    // The closing dot lands at x 16, after four columns of 4 units.
    EXPECT_EQ(dots, want);
}

// 255 + 255 + 23 is 533/180 inch, 3,198 units, and ESC ( v adds 3; pin k falls at 3,201 + 6k, so
// pins 1 to 7 end at 3,237 on sheet 1 and pins 8 to 24 start at y 3 on sheet 2.
TEST(Pins, AColumnOfTwentyFourPinsRunsOnToTheNextSheet) {
    // 3-inch sheets, 3,240 units; the paper at 533/180 inch and 1/360, 3,201.
    const Bytes stream = {ESC, 'J', 255, ESC, 'J', 255, ESC, 'J', 23, ESC,  '(',  'v',
                          2,   0,   1,   0,   ESC, '*', 39,  1,   0,  0xFF, 0xFF, 0xFF};
    const Printout r = print(Pins::twenty_four, stream, 3);
    std::vector<Place> want;
    for (int k = 0; k < 24; ++k) {
        const int y = 533 * 6 + 3 + 6 * k;
        want.push_back(y < 3240 ? Place{1, 0, y} : Place{2, 0, y - 3240});
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(r.dots, want);
    EXPECT_EQ(r.finished, 2);
}

// Each command is sent twice before the dot, which must still land at 0,0: neither the command nor
// its data bytes may feed or strike. The note must appear only once. For example, the nine-pin ESC
// * 33 2 0 takes six bytes, two columns of three, so the trailing ESC J is eaten as data.
TEST(Pins, CommandsAKindLacksArePassedOverWithTheirDataAndSaidOnce) {
    const struct {
        Pins kind;
        Bytes command;  // its data would strike or move the paper if read as text
        const char* note;
    } cases[] = {
        {Pins::twenty_four, {ESC, '*', 5, 2, 0, LF, FF}, "ESC * 5"},
        {Pins::twenty_four, {ESC, '*', 7, 1, 0, FF}, "ESC * 7"},
        {Pins::twenty_four, {ESC, '^', 0, 1, 0, FF, LF}, "ESC ^"},
        {Pins::twenty_four, {ESC, 'j', 100}, "ESC j"},
        {Pins::twenty_four, {ESC, '1'}, "ESC 1"},
        {Pins::twenty_four, {ESC, '(', 'U', 1, 0, 5}, "ESC ( U 5"},  // 10 to 60 in tens only
        {Pins::nine, {ESC, '*', 33, 2, 0, FF, LF, FF, LF, ESC, 'J'}, "ESC * 33"},
        {Pins::nine, {ESC, '*', 40, 1, 0, LF, LF, LF}, "ESC * 40"},
        {Pins::nine, {ESC, '(', 'V', 2, 0, FF, FF}, "ESC ("},
        {Pins::nine, {ESC, '+', 30}, "ESC +"},
    };
    for (const auto& c : cases) {
        const Printout r = print(c.kind, cat({c.command, c.command, dot}));
        const std::string kind = c.kind == Pins::nine ? "9" : "24";
        EXPECT_EQ(r.dots, (std::vector<Place>{{1, 0, 0}})) << c.note << ", " << kind;
        // The note names the command, the kind of printer and that it was passed over.
        EXPECT_EQ(r.notes, std::vector<std::string>{std::string(c.note) + " is no command of a " + kind +
                                                    "-pin printer; passed over"});
    }
}

// Units are 144 a character, 1/10 inch. ESC D lists stop columns ended by NUL; in 5, 3, 7 the 3 is
// below the stop before it, so only 5 and 7 are kept. Six spaces put the head past stop 5, so HT
// goes to 20.
TEST(Pins, TabStopsOfEscD) {
    const struct {
        const char* what;
        Bytes moves;
        int x;
    } cases[] = {
        {"no stops set: every 8 characters", {HT, HT}, 16 * 144},
        {"to a stop", {ESC, 'D', 5, 20, 0, HT}, 5 * 144},
        {"to the next", {ESC, 'D', 5, 20, 0, HT, HT}, 20 * 144},
        {"none beyond: the head stays", {ESC, 'D', 5, 20, 0, HT, HT, HT}, 20 * 144},
        {"from a letter past the first stop", {ESC, 'D', 5, 20, 0, ' ', ' ', ' ', ' ', ' ', ' ', HT}, 20 * 144},
        {"stops out of order are passed over", {ESC, 'D', 5, 3, 7, 0, HT, HT}, 7 * 144},
        {"ESC D NUL clears every stop", {ESC, 'D', 0, HT}, 0},
        {"ESC @ brings back the stops of power-on", {ESC, 'D', 0, ESC, '@', HT}, 8 * 144},
    };
    // Both kinds are checked against the same cases and distances.
    for (const Pins kind : {Pins::nine, Pins::twenty_four})
        for (const auto& c : cases) {
            const Printout r = print(kind, cat({c.moves, dot}));
            EXPECT_EQ(r.dots, (std::vector<Place>{{1, c.x, 0}})) << c.what;
        }
}

// A one-inch sheet, given to dot_grid as 1440 by 1080 units, gives a grid of 120 columns by 180
// rows.
TEST(Pins, TheDotGridOfATwentyFourPinSheetHasAPlaceForEveryPin) {
    // A column of 24 pins at 120 dots to the inch: 24 rows of the grid,
    // each 1/180 inch; the next column the next place across.
    Printer p = make_printer(
        1, 1,
        [&](Sheet&& s) {
            const DotGrid g = dot_grid(s.dots, 1440, 1080, Pins::twenty_four);
            EXPECT_EQ(g.columns, 120);
            EXPECT_EQ(g.rows, 180);
            // Rows 24 and 25 are checked too, to show that no pin reaches past the 24th row.
            for (int row = 0; row < 26; ++row) {
                EXPECT_EQ(g.at(0, row), row < 24) << row;
                EXPECT_EQ(g.at(1, row), row == 23) << row;
            }
        },
        Strikes::listed, Pins::twenty_four);
    // ESC * 33 with two columns: all 24 pins, then the third byte's low bit alone, pin 24.
    const Bytes stream = {ESC, '*', 33, 2, 0, 0xFF, 0xFF, 0xFF, 0, 0, 1};
    feed_printer(p, stream.data(), stream.size());
    // The callback's expectations run when the sheet is handed over, so only one sheet may reach
    // them.
    EXPECT_EQ(finish_printer(p), 1);
}

}  // namespace
}  // namespace tv::preview
