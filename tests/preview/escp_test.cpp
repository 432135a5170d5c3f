/*
 * Feeds ESC/P byte streams to the printer model and checks where its dots land, on which sheet and
 * how many sheets come out. Each stream goes through make_printer, then one or more feed_printer
 * calls, then finish_printer, which returns the number of sheets handed on. Finished sheets reach
 * the callback passed to make_printer. print() gathers them into a Printout of sorted Places, with
 * down positions in the 9-pin 1/216-inch step, so every expectation is written in those units.
 */
#include "preview/escp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A dot as a test sees it: on which sheet, where: across in 1/1440 inch,
// down in the 9-pin printer's own step, 1/216 inch.
struct Place {
    int sheet, x, y;
    // The defaulted comparisons order Places by sheet, then x, then y, so expected vectors must be
    // listed in that order to match print()'s sorted dots.
    bool operator==(const Place&) const = default;
    auto operator<=>(const Place&) const = default;
};

// Lets gtest show a failing Place by its fields instead of its raw bytes.
void PrintTo(const Place& p, std::ostream* os) { *os << "{sheet " << p.sheet << ", x " << p.x << ", y " << p.y << "}"; }

// A stream with what it should give.
struct Case {
    Bytes stream;
    // What this number means depends on the test: a line feed in 1/216 inch, a column step in
    // 1/1440 inch, or a sheet count.
    int value;
};
struct PlaceCase {
    Bytes stream;
    Place place;
};

struct Printout {
    std::vector<Place> dots;  // sorted
    // Kept in callback order and not sorted, so tests can check the order in which sheets were
    // handed on.
    std::vector<int> sheets;  // numbers in the order handed on
    // finish_printer's return value, which tests compare with the size of sheets.
    int finished = 0;
};

// With byte_by_byte, every byte goes to its own feed_printer call, so commands and their operands
// are split across calls and the model must carry its parse state between them.
Printout print(const Bytes& stream, double width = 8.5, double height = 11, bool byte_by_byte = false) {
    Printout r;
    Printer p = make_printer(width, height, [&r](const Sheet& s) {
        r.sheets.push_back(s.number);
        for (const Dot& d : s.dots) {
            // The division below would silently round an off-step dot down, so this check flags it
            // first.
            EXPECT_EQ(d.y % units_per_job_unit, 0) << "a 9-pin dot between the paper's steps";
            r.dots.push_back({s.number, d.x, d.y / units_per_job_unit});
        }
    });
    if (byte_by_byte)
        for (std::uint8_t b : stream) feed_printer(p, &b, 1);
    else feed_printer(p, stream.data(), stream.size());
    r.finished = finish_printer(p);
    // Sorting makes the comparison independent of the order in which the model lists dots;
    // duplicates are kept.
    std::sort(r.dots.begin(), r.dots.end());
    return r;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& b : parts) all.insert(all.end(), b.begin(), b.end());
    return all;
}

constexpr std::uint8_t ESC = 27, CR = 13, LF = 10, FF = 12;
// The count is low byte then high byte, 1 + 0*256 = 1 column, and 0x80 is the column's top bit.
const Bytes dot = {ESC, 'L', 1, 0, 0x80};  // one dot at the head, top pin
const Bytes crlf = {CR, LF};

TEST(Escp, OneDotAtTheTopLeftOfSheetOne) {
    const Printout r = print(dot);
    EXPECT_EQ(r.dots, (std::vector<Place>{{1, 0, 0}}));
    EXPECT_EQ(r.finished, 1);
}

TEST(Escp, AColumnDrivesEightPinsAPinApart) {
    const Printout r = print({ESC, 'L', 1, 0, 0xFF});
    std::vector<Place> want;
    // Pins are 3 units apart: 0xFF gives y = 0, 3, …, 21.
    for (int k = 0; k < 8; ++k) want.push_back({1, 0, 3 * k});
    EXPECT_EQ(r.dots, want);
}

TEST(Escp, LineSpacingMovesTheNextGraphicsLineDown) {
    for (int n : {1, 21, 50, 0, 255}) {
        // ESC 3 n sets the line feed to n units, so after CR LF the second dot is n lower; with n
        // = 0 the two dots coincide and both are kept.
        const Printout r = print(cat({{ESC, '3', std::uint8_t(n)}, dot, crlf, dot}));
        std::vector<Place> want = {{1, 0, 0}, {1, 0, n}};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(r.dots, want) << "ESC 3 " << n;
    }
}

TEST(Escp, SpacingCommandsSetTheLineFeed) {
    // ESC A counts in 1/72 inch, three units each: 12 gives 36 and 7 gives 21. ESC @ and ESC 2
    // restore the 36 that ESC 3 9 changed.
    const std::vector<Case> cases = {
        {{}, 36},  // power-on 1/6 inch
        {{ESC, '2'}, 36},
        {{ESC, '0'}, 27},
        {{ESC, '1'}, 21},
        {{ESC, 'A', 12}, 36},
        {{ESC, 'A', 7}, 21},
        {{ESC, '3', 9, ESC, '@'}, 36},
        {{ESC, '3', 9, ESC, '2'}, 36},
    };
    for (const auto& [setting, feed] : cases) {
        const Printout r = print(cat({setting, {LF}, dot}));
        EXPECT_EQ(r.dots, (std::vector<Place>{{1, 0, feed}})) << "after " << setting.size() << " bytes";
    }
}

TEST(Escp, GraphicsDensities) {
    const std::vector<Case> cases = {
        {{ESC, 'K'}, 24},    {{ESC, 'L'}, 12},    {{ESC, 'Y'}, 12},    {{ESC, 'Z'}, 6},
        {{ESC, '*', 0}, 24}, {{ESC, '*', 1}, 12}, {{ESC, '*', 2}, 12}, {{ESC, '*', 3}, 6},
        {{ESC, '*', 4}, 18}, {{ESC, '*', 5}, 20}, {{ESC, '*', 6}, 16}, {{ESC, '*', 7}, 10},
    };
    for (const auto& [command, step] : cases) {
        // Two columns, then a second command that goes on where the first ended.
        const Bytes line = cat({command, {2, 0, 0x80, 0x01}});
        const Printout r = print(cat({line, line}));
        const std::vector<Place> want = {{1, 0, 0}, {1, step, 21}, {1, 2 * step, 0}, {1, 3 * step, 21}};
        EXPECT_EQ(r.dots, want) << "command byte " << int(command[1]);
    }
}

TEST(Escp, NinePinGraphicsUseTwoBytesPerColumn) {
    // One column is 0x80 0x80, the top pin and the ninth at y 24. The other is 0x00 0x7F and
    // strikes nothing, because only the second byte's top bit is read. The trailing 'X' leaves no
    // dot.
    const Printout r = print({ESC, '^', 1, 2, 0, 0x80, 0x80, 0x00, 0x7F, 'X'});
    EXPECT_EQ(r.dots, (std::vector<Place>{{1, 0, 0}, {1, 0, 24}}));
}

TEST(Escp, ColumnsBeyondThePaperWidthAreDropped) {
    // 8.5 inches hold 1020 columns at 120 per inch.
    Bytes line = {ESC, 'L', 0xFE, 0x03};  // 1022 columns
    line.insert(line.end(), 1022, 0x80);
    const Printout r = print(cat({line, crlf, dot}));
    // 1020 kept columns plus the dot on the next line.
    ASSERT_EQ(r.dots.size(), 1021u);
    EXPECT_EQ(r.dots[0], (Place{1, 0, 0}));
    EXPECT_EQ(r.dots[1], (Place{1, 0, 36}));  // the data did not swallow the next line
    EXPECT_EQ(r.dots.back(), (Place{1, 1019 * 12, 0}));
}

TEST(Escp, FormFeedStartsTheNextSheetAtTheTop) {
    // The space after the form feed moves the head 1/10 inch (144 units) before the dot, at the
    // top of sheet 2.
    const Printout r = print(cat({{ESC, '3', 50, LF, ESC, 'K', 1, 0, 0x80}, {FF}, {' '}, dot}));
    EXPECT_EQ(r.dots, (std::vector<Place>{{1, 0, 50}, {2, 144, 0}}));
    EXPECT_EQ(r.sheets, (std::vector<int>{1, 2}));
}

TEST(Escp, FeedingPastTheSheetEndWrapsToTheNextSheet) {
    // 3-inch sheets are 648 units long; the paper stands at 640.
    const Bytes to_640 = {ESC, '3', 160, LF, LF, LF, LF};
    // The eight pins at 640, 643, …, 661 cross 648: the first three stay on sheet 1 and pins 4-8
    // land at 649-648 = 1 onward on sheet 2. The next line feed reaches 800.
    const Printout r = print(cat({to_640, {ESC, 'L', 1, 0, 0xFF}, crlf, dot}), 8.5, 3);
    const std::vector<Place> want = {
        {1, 0, 640}, {1, 0, 643}, {1, 0, 646},                          // pins 1-3
        {2, 0, 1},   {2, 0, 4},   {2, 0, 7},   {2, 0, 10}, {2, 0, 13},  // pins 4-8
        {2, 0, 152},                                                    // 800 - 648
    };
    EXPECT_EQ(r.dots, want);
    EXPECT_EQ(r.finished, 2);
}

TEST(Escp, FormLengthCommandsChangeWhereFormFeedGoes) {
    // ESC C 0 n is in inches (2*216 = 432) and ESC C n in current lines (10*20 = 200). A zero
    // length leaves the 11-inch form, so the form feed goes to sheet 2.
    const std::vector<PlaceCase> cases = {
        {{ESC, 'C', 0, 2}, {1, 0, 432}},                 // two inches
        {{ESC, '3', 20, ESC, 'C', 10}, {1, 0, 200}},     // ten lines of 20
        {{ESC, 'J', 100, ESC, 'C', 0, 1}, {1, 0, 316}},  // the form starts where set
        {{ESC, 'C', 0, 0}, {2, 0, 0}},                   // zero is refused
    };
    for (const auto& [setting, place] : cases) {
        const Printout r = print(cat({setting, {FF}, dot}));
        EXPECT_EQ(r.dots, (std::vector<Place>{place}));
    }
}

TEST(Escp, WhichSheetsAreHandedOn) {
    const std::vector<Case> cases = {
        {{}, 0},
        {{FF}, 1},  // a sheet fed through blank
        {dot, 1},
        {cat({dot, {FF}}), 1},      // the final form feed adds no page
        {cat({dot, {FF, FF}}), 2},  // a blank sheet between form feeds
        {cat({dot, {FF}, dot}), 2},
        {cat({{FF}, dot}), 2},
        {cat({dot, {ESC, 'J', 255}}), 1},  // fed partway only
    };
    for (const auto& [stream, sheets] : cases) {
        const Printout r = print(stream);
        EXPECT_EQ(r.finished, sheets) << "stream of " << stream.size() << " bytes";
        EXPECT_EQ(int(r.sheets.size()), sheets);
    }
}

TEST(Escp, AFinishedSheetIsHandedOnBeforeTheStreamEnds) {
    std::vector<int> handed;
    // Sheet 1 reaches the callback during feed_printer once the form feed ends it; sheet 2 only at
    // finish_printer.
    Printer p = make_printer(8.5, 11, [&](const Sheet& s) { handed.push_back(s.number); });
    const Bytes stream = cat({dot, {FF}, dot});
    feed_printer(p, stream.data(), stream.size());
    EXPECT_EQ(handed, (std::vector<int>{1}));
    EXPECT_EQ(finish_printer(p), 2);
    EXPECT_EQ(handed, (std::vector<int>{1, 2}));
}

TEST(Escp, HeadMovements) {
    const std::vector<PlaceCase> cases = {
        {{'A', 'B'}, {1, 288, 0}},                                // 1/10 inch per character
        {{'A', 'B', 8}, {1, 144, 0}},                             // backspace
        {{'A', 9}, {1, 1152, 0}},                                 // tab to 8 characters
        {{'A', 200, 127, 24, 7}, {1, 288, 0}},                    // DEL, CAN, BEL leave the head
        {{ESC, '$', 10, 0}, {1, 240, 0}},                         // 1/60 inch absolute
        {{ESC, '$', 10, 0, ESC, '\\', 0xFE, 0xFF}, {1, 216, 0}},  // 1/120 inch back
        {{ESC, '\\', 0x9C, 0xFF}, {1, 0, 0}},                     // not left of the edge
        {{'A', 'A', LF}, {1, 0, 36}},                             // a line feed returns the head
        {{'A', 11}, {1, 0, 36}},                                  // vertical tab: a line feed
        {{ESC, 'f', 0, 3}, {1, 432, 0}},                          // skip 3 spaces
        {{ESC, 'f', 1, 2}, {1, 0, 72}},                           // skip 2 lines
        {{ESC, 'J', 10}, {1, 0, 10}},
        {{ESC, 'J', 30, ESC, 'j', 10}, {1, 0, 20}},      // reverse feed
        {{ESC, 'J', 30, ESC, 'j', 200}, {1, 0, 0}},      // not above the sheet top
        {{ESC, 'L', 1, 0, 0, ESC, 'J', 5}, {1, 12, 5}},  // ESC J keeps the head
    };
    for (const auto& [moves, place] : cases) {
        const Printout r = print(cat({moves, dot}));
        EXPECT_EQ(r.dots, (std::vector<Place>{place})) << "moves of " << moves.size() << " bytes";
    }
}

// Each operand, if read as text, would move the head or paper or start a sheet. One dot at 0,0 on
// one sheet shows that every command consumed exactly its operands.
TEST(Escp, OtherCommandsTakeTheirOperandsOnly) {
    // Operand bytes that would print or move the paper if taken as text.
    const std::vector<Bytes> commands = {
        {ESC, '!', 'A'},
        {ESC, '-', 1},
        {ESC, 'W', 1},
        {ESC, 'E'},
        {ESC, 'F'},
        {ESC, 'G'},
        {ESC, 'H'},
        {ESC, '4'},
        {ESC, '5'},
        {ESC, 'M'},
        {ESC, 'P'},
        {ESC, 'S', FF},
        {ESC, 'T'},
        {ESC, 'l', LF},
        {ESC, 'Q', 'P'},
        {ESC, 'R', FF},
        {ESC, 't', 1},
        {ESC, 'x', 1},
        {ESC, 'k', LF},
        {ESC, 'p', 1},
        {ESC, '8'},
        {ESC, '9'},
        {ESC, '<'},
        {ESC, '='},
        {ESC, '>'},
        {ESC, '#'},
        {ESC, '6'},
        {ESC, '7'},
        {ESC, 'I', FF},
        {ESC, 'U', 1},
        {ESC, 'O'},
        {ESC, 'N', 6},
        {ESC, 14},
        {ESC, 15},
        {ESC, 'e', 0, LF},
        {ESC, '?', 'K', 3},
        {ESC, 'D', 8, LF, 24, 0},
        {ESC, 'B', FF, 'A', 0},
        {ESC, 'b', 1, LF, 0},
        {ESC, 'C', 66},
        {ESC, 'C', 0, 12},
        {ESC, '&', 0,  'A', 'B', FF, FF, FF, FF, FF, FF, FF, FF, FF, FF,
         FF,  FF,  LF, LF,  LF,  LF, LF, LF, LF, LF, LF, LF, LF, LF},
        {ESC, '(', 'U', 2, 0, FF, LF},
        {ESC, '*', 40, 2, 0, LF, FF, LF, FF, LF, FF},  // 24-dot columns, 3 bytes each
        {ESC, '^', 2, 1, 0, FF, LF},
        {ESC, 200, LF},
        {24, 127},
    };
    for (const Bytes& command : commands) {
        const Printout r = print(cat({command, dot}));
        EXPECT_EQ(r.dots, (std::vector<Place>{{1, 0, 0}})) << "ESC " << int(command[1]);
        EXPECT_EQ(r.finished, 1) << "ESC " << int(command[1]);
    }
}

TEST(Escp, AStreamFedByteByByteGivesTheSameDots) {
    // Mixes commands with operands, graphics modes, form length and a form feed on 3-inch sheets,
    // so that split points fall inside many commands.
    Bytes stream = cat({{ESC, '@', 'x', ESC, 'C', 0, 3, ESC, '3', 100},
                        dot,
                        crlf,
                        {ESC, '*', 4, 3, 0, 1, 2, 3, ESC, 'D', 8, 0, ESC, '^', 0, 1, 0, 0xAA, 0x80},
                        crlf,
                        crlf,
                        {ESC, '(', 'x', 1, 0, 9, ESC, '\\', 5, 0},
                        dot,
                        {FF},
                        {ESC, 'J', 40, ESC, 'Z', 2, 0, 0xF0, 0x0F}});
    const Printout whole = print(stream, 8.5, 3);
    const Printout bytes = print(stream, 8.5, 3, true);
    EXPECT_EQ(whole.dots, bytes.dots);
    EXPECT_EQ(whole.finished, bytes.finished);
    EXPECT_EQ(whole.finished, 2);
}

}  // namespace
}  // namespace tv::preview
