// The backend for a real terminal, on ncurses: shows the screen model in
// its top left 80x25 cells and turns what the keyboard sends into the
// program's key codes. The mapping steps are pure functions, kept apart
// from the terminal so that they can be checked without one.
#pragma once

#include <cstdint>
#include <deque>

namespace tv {

// One result of reading the keyboard through curses: a character (Unicode),
// or, when `function_key`, a curses key code (KEY_F(1), KEY_HOME, ...).
struct CursesKey {
    int code = 0;
    bool function_key = false;
};

// Curses codes that the terminal backend binds itself to the sequences of
// Ctrl with a cursor key, which terminal descriptions name only as
// extended capabilities or not at all.
constexpr int curses_ctrl_home = 0x7000;
constexpr int curses_ctrl_end = 0x7001;
constexpr int curses_ctrl_left = 0x7002;
constexpr int curses_ctrl_right = 0x7003;
constexpr int curses_ctrl_pgup = 0x7004;
constexpr int curses_ctrl_pgdn = 0x7005;

// The program's key code of one keyboard result; 0 for one that stands for
// no key of the PC keyboard (or a character without a code page 437 byte).
// Esc is 27 here; its meaning as an Alt prefix is settled by alt_key_code.
int key_code_of(CursesKey key);

// The key code of Alt with the key that followed an Esc within the Esc
// delay: 256 + the PC scan code for a letter, a digit, '-' or '='; 0 for
// any other key (then the Esc stands alone and the key follows it).
int alt_key_code(CursesKey key);

// What take_key gives for a change of the terminal's size.
constexpr int resize_seen = -1;

// Takes the next key from keyboard results that arrived together (curses
// has already waited the Esc delay after an Esc, so a key right behind an
// Esc came with it: Alt and that key). Results that stand for no key are
// consumed on the way, among them whole sequences of keys that the terminal
// description does not know; 0 when no key is left. A size change is
// reported as resize_seen.
int take_key(std::deque<CursesKey>& events);

// How attributes become colours on the terminal at hand.
enum class Palette { mono, colours8, colours16 };

// The curses colour number of a PC colour (0 black, 1 blue, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown, 7 white; 8-15 their bright forms,
// curses colours 8-15).
int curses_colour(int pc_colour);

// The colour pair that shows foreground `fg` (0-15; 0-7 with colours8)
// on background `bg` (0-7). With colours8 the pair of white on black is 0,
// the pair curses starts with, so that 64 pairs are enough.
int colour_pair(int fg, int bg, Palette palette);

// How one cell attribute is shown.
struct CellLook {
    int pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool hidden = false;  // drawn as a blank: the text could not be seen
};
CellLook cell_look(std::uint8_t attr, Palette palette);

// The curs_set visibility for the model's cursor: 0 hidden, 1 an
// underline, 2 a block (a shape that starts at scan line 4 or above).
int cursor_visibility(bool visible, int start_line);

// Ends curses and puts the terminal back as it was; does nothing when the
// terminal backend is not open.
void close_terminal_backend();

}  // namespace tv
