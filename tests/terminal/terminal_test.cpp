// The pure steps of the terminal backend: keyboard results to key codes,
// attributes to curses colours and attributes, the cursor's visibility.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include "terminal/terminal_backend.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "terminal/keys.h"

namespace {

using tv::CursesKey;

// A keyboard event and the key code it should give.
struct KeyCase {
    CursesKey in;
    int code;
};

// A character event; fn makes a function-key event, with the second field set.
CursesKey ch(int c) { return CursesKey{c, false}; }
CursesKey fn(int c) { return CursesKey{c, true}; }

// Characters keep their value except Enter (13), Ctrl-Enter (10), backspace (127 or 8) and NUL,
// which becomes 256 + 3. Characters outside ASCII give their code-page number where one exists (é
// 130, │ 179) and 0 otherwise. Function keys come in blocks of twelve: F13 is Shift-F1, F25 is
// Ctrl-F1 and F49 is Alt-F1. The tenth key of each block gives 349, 359 and 369, ten apart.
TEST(TerminalKeys, KeyboardResultsBecomeKeyCodes) {
    const KeyCase cases[] = {
        {ch('a'), 'a'},
        {ch(' '), ' '},
        {ch(17), 17},  // Ctrl-Q; the screen layer makes it Esc
        {ch(3), 3},    // Ctrl-C reaches the program in raw mode
        {ch(13), tv::key::enter},
        {ch(10), tv::key::ctrl_enter},
        {ch(9), tv::key::tab},
        {ch(127), tv::key::backspace},
        {ch(8), tv::key::backspace},
        {ch(27), tv::key::esc},
        {ch(0), 256 + 3},
        {ch(U'é'), 130},
        {ch(U'│'), 179},
        {ch(U'☺'), 0},  // would read as Ctrl-A
        {ch(U'€'), 0},
        {fn(KEY_BACKSPACE), tv::key::backspace},
        {fn(KEY_ENTER), tv::key::enter},
        {fn(KEY_F(1)), tv::key::f1},
        {fn(KEY_F(10)), tv::key::f10},
        {fn(KEY_F(11)), 256 + 133},
        {fn(KEY_F(12)), 256 + 134},
        {fn(KEY_F(13)), tv::key::shift_f1},
        {fn(KEY_F(22)), 349},
        {fn(KEY_F(25)), tv::key::ctrl_f1},
        {fn(KEY_F(34)), 359},
        {fn(KEY_F(37)), 0},  // Ctrl-Shift-F1: no PC key
        {fn(KEY_F(49)), tv::key::alt_f1},
        {fn(KEY_F(58)), 369},
        {fn(KEY_HOME), tv::key::home},
        {fn(KEY_A1), tv::key::home},
        {fn(KEY_UP), tv::key::up},
        {fn(KEY_PPAGE), tv::key::pgup},
        {fn(KEY_LEFT), tv::key::left},
        {fn(KEY_RIGHT), tv::key::right},
        {fn(KEY_END), tv::key::end},
        {fn(KEY_DOWN), tv::key::down},
        {fn(KEY_NPAGE), tv::key::pgdn},
        {fn(KEY_IC), tv::key::ins},
        {fn(KEY_DC), tv::key::del},
        {fn(KEY_BTAB), tv::key::shift_tab},
        {fn(tv::curses_ctrl_home), tv::key::ctrl_home},
        {fn(tv::curses_ctrl_end), tv::key::ctrl_end},
        {fn(tv::curses_ctrl_left), 256 + 115},
        {fn(KEY_MOUSE), 0},
        {fn(KEY_B2), 0},
    };
    // The message names the failing event and marks function keys.
    for (const auto& c : cases)
        EXPECT_EQ(tv::key_code_of(c.in), c.code) << c.in.code << (c.in.function_key ? " (key)" : "");
}

// Letters ignore case (q and Q share a row of codes, P gives 256 + 25); 1 to 9 give 256 + 120 to
// 128 and 0 gives 256 + 129. Anything else gives 0, function keys included.
TEST(TerminalKeys, AltTakesLettersDigitsMinusAndEquals) {
    const KeyCase cases[] = {
        {ch('q'), 256 + 16},  {ch('P'), 256 + 25},  {ch('a'), 256 + 30},  {ch('l'), 256 + 38},  {ch('z'), 256 + 44},
        {ch('m'), 256 + 50},  {ch('x'), 256 + 45},  {ch('1'), 256 + 120}, {ch('9'), 256 + 128}, {ch('0'), 256 + 129},
        {ch('-'), 256 + 130}, {ch('='), 256 + 131}, {ch(27), 0},          {ch(13), 0},          {ch('['), 0},
        {ch(U'é'), 0},        {fn(KEY_UP), 0},      {fn(KEY_F(1)), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::alt_key_code(c.in), c.code) << c.in.code;
}

// take_key consumes events from the front of the queue and returns one code per call, or 0 once
// nothing is left. Esc followed by a character that has an Alt code becomes that Alt key. Esc
// followed by Esc, a function key or Enter gives two keys. Unknown Esc [ or Esc O sequences are
// dropped whole, and a sequence cut short by a function key yields that key.
TEST(TerminalKeys, EventsThatArriveTogetherGiveKeysInTurn) {
    struct Case {
        const char* what;
        std::vector<CursesKey> events;
        std::vector<int> codes;  // taken one after another, until 0
    };
    const Case cases[] = {
        {"Esc alone", {ch(27)}, {27}},
        {"Alt-x", {ch(27), ch('x')}, {256 + 45}},
        {"Alt-O", {ch(27), ch('O')}, {256 + 24}},
        {"Esc, Esc", {ch(27), ch(27)}, {27, 27}},
        {"Esc then Up", {ch(27), fn(KEY_UP)}, {27, tv::key::up}},
        {"Esc then Enter", {ch(27), ch(13)}, {27, 13}},
        {"unknown Esc [ sequence", {ch(27), ch('['), ch('2'), ch('3'), ch(';'), ch('2'), ch('~'), ch('b')}, {'b'}},
        {"unknown Esc O sequence", {ch(27), ch('O'), ch('j'), ch('b')}, {'b'}},
        {"cut short sequence", {ch(27), ch('['), ch('1'), fn(KEY_F(1))}, {tv::key::f1}},
        {"keys without a code skipped", {ch(U'€'), fn(KEY_MOUSE), ch('a')}, {'a'}},
        {"size change", {ch('a'), fn(KEY_RESIZE), ch('b')}, {'a', tv::resize_seen, 'b'}},
    };
    for (const auto& c : cases) {
        std::deque<CursesKey> events(c.events.begin(), c.events.end());
        std::vector<int> got;
        while (int code = tv::take_key(events)) got.push_back(code);
        EXPECT_EQ(got, c.codes) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
    }
}

TEST(TerminalColours, PcColourOrderBecomesCursesOrder) {
    // The PC order puts blue at 1 and red at 4, the reverse of curses; bright colours 8 to 15 map
    // to the curses colour plus 8, so 9 gives COLOR_BLUE + 8.
    const int pc_to_curses[][2] = {
        {0, COLOR_BLACK},    {1, COLOR_BLUE},     {2, COLOR_GREEN},       {3, COLOR_CYAN},
        {4, COLOR_RED},      {5, COLOR_MAGENTA},  {6, COLOR_YELLOW},      {7, COLOR_WHITE},
        {9, COLOR_BLUE + 8}, {12, COLOR_RED + 8}, {14, COLOR_YELLOW + 8}, {15, COLOR_WHITE + 8},
    };
    for (const auto& c : pc_to_curses) EXPECT_EQ(tv::curses_colour(c[0]), c[1]) << c[0];
}

TEST(TerminalColours, EveryColourPairIsDistinctAndFits) {
    for (auto palette : {tv::Palette::colours8, tv::Palette::colours16}) {
        const int fgs = palette == tv::Palette::colours16 ? 16 : 8;
        // 8 by 8 combinations fit in 64 pairs. With 16 colours, pair numbers may reach 128, since
        // white on black does not take pair 0 there.
        const int limit = palette == tv::Palette::colours16 ? 129 : 64;
        // Sized for the larger palette, so one array serves both.
        bool used[129] = {};
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < fgs; ++fg) {
                int pair = tv::colour_pair(fg, bg, palette);
                ASSERT_GE(pair, 0);
                ASSERT_LT(pair, limit);
                EXPECT_FALSE(used[pair]) << fg << " on " << bg;
                used[pair] = true;
            }
    }
    // Pair 0 is white on black from the start; only 8 colours may use it.
    EXPECT_EQ(tv::colour_pair(7, 0, tv::Palette::colours8), 0);
    EXPECT_NE(tv::colour_pair(7, 0, tv::Palette::colours16), 0);
}

// The low four bits are the foreground, the next three the background, and the top bit blinks.
// Eight colours show a bright foreground as its base colour in bold (0x1F gives 7 on 1, bold).
// Monochrome uses pair 0 and shows bold, reverse or blink, and hides a cell whose foreground and
// background match (0x00, 0x77).
TEST(TerminalColours, AttributesBecomeLooks) {
    using tv::Palette;
    struct LookCase {
        std::uint8_t attr;
        Palette palette;
        int fg, bg;  // colours the pair must stand for (-1: pair 0)
        bool bold, blink, reverse, hidden;
    };
    const LookCase cases[] = {
        {0x1F, Palette::colours16, 15, 1, false, false, false, false},
        {0x1F, Palette::colours8, 7, 1, true, false, false, false},
        {0x47, Palette::colours8, 7, 4, false, false, false, false},
        {0x8E, Palette::colours16, 14, 0, false, true, false, false},
        {0xF0, Palette::colours16, 0, 7, false, true, false, false},  // bright backgrounds blink
        {0x07, Palette::mono, -1, -1, false, false, false, false},
        {0x0F, Palette::mono, -1, -1, true, false, false, false},
        {0x70, Palette::mono, -1, -1, false, false, true, false},
        {0x78, Palette::mono, -1, -1, true, false, true, false},
        {0x87, Palette::mono, -1, -1, false, true, false, false},
        {0x00, Palette::mono, -1, -1, false, false, false, true},
        {0x77, Palette::mono, -1, -1, false, false, false, true},
    };
    for (const auto& c : cases) {
        tv::CellLook look = tv::cell_look(c.attr, c.palette);
        // A negative foreground means the look must use pair 0.
        int pair = c.fg < 0 ? 0 : tv::colour_pair(c.fg, c.bg, c.palette);
        EXPECT_EQ(look.pair, pair) << int(c.attr);
        EXPECT_EQ(look.bold, c.bold) << int(c.attr);
        EXPECT_EQ(look.blink, c.blink) << int(c.attr);
        EXPECT_EQ(look.reverse, c.reverse) << int(c.attr);
        EXPECT_EQ(look.hidden, c.hidden) << int(c.attr);
    }
}

TEST(TerminalCursor, ShapeChoosesVisibility) {
    // In the curses cursor levels, 0 hides it, 1 is the normal underline and 2 is the more visible
    // block of insert mode; the start row alone tells the shapes apart.
    EXPECT_EQ(tv::cursor_visibility(false, 6), 0);
    EXPECT_EQ(tv::cursor_visibility(true, 6), 1);   // colour underline 6-7
    EXPECT_EQ(tv::cursor_visibility(true, 11), 1);  // monochrome underline 11-12
    EXPECT_EQ(tv::cursor_visibility(true, 4), 2);   // colour insert 4-9
    EXPECT_EQ(tv::cursor_visibility(true, 0), 2);   // monochrome insert 0-12
}

}  // namespace
