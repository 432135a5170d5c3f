// The 80 by 25 text screen the program draws on, and the primitive
// operations on it: the only way anything reaches the screen, the keyboard,
// the bell or the printer port. Coordinates are 1-based, rows 1..25 and
// columns 1..80. Cells hold a code page 437 character and an attribute byte
// (background * 16 + foreground, bit 7 blink).
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// The screen model that the terminal shows.
struct Screen {
    Cell cells[screen_rows][screen_cols];
    int cursor_row = 1;
    int cursor_col = 1;
    bool cursor_visible = true;
    int cursor_start = 6;  // scan lines of the cursor shape
    int cursor_end = 7;
    int border = 0;
    int video_mode = 3;  // 3 colour text, 7 monochrome text
};

// How the screen behaves as the user set it up: which writer draws text,
// whether the bell sounds, and the cursor's shape. Handed down by whoever
// changes those settings; the defaults are the settings' defaults.
struct DisplayFlags {
    bool slow = false;         // the slow writer
    bool snow = false;         // the snow-safe writer
    bool sound = true;         // beep sounds
    bool mono_cursor = false;  // the cursor shapes of a monochrome display
    bool operator==(const DisplayFlags&) const = default;
};

void set_output_position(int row, int col);
// Writes at the output position (terminal_state.h) through the fast, slow
// or snow-safe writer, as the display flags' `slow` and `snow` choose; an
// empty text does nothing at all.
void write_text(std::string_view text, std::uint8_t attr);
void set_border(int colour);
void hide_cursor();
void place_cursor(int row, int col);
// The cursor in the shape of the field editor's insert mode, or of typing over.
void show_cursor(bool insert_mode = false);
// The key code of a waiting key, 0 when none; never waits.
int poll_key();
// Brings the terminal up to date with the model, as poll_key does (at most
// about 30 times a second), without reading a key.
void keep_screen_shown();
// Waits for a key and returns its code.
int wait_key();
// Forgets when the terminal was last brought up to date, so that the next
// poll_key presents at once (used when a backend is installed).
void reset_present_clock();

// Two tones when the display flags' `sound` is on.
void beep();
// Cell under the cursor.
Cell read_cell();
// Writes one cell under the cursor; attribute 0 keeps the cell's
// attribute, character 0 keeps its character.
void write_cell(std::uint8_t ch, std::uint8_t attr);

struct VideoProbe {
    int mode;
    int cursor_start;
    int cursor_end;
};
VideoProbe probe_video();
// Sets the 80x25 text mode: clears the screen (blanks, attribute 7).
void set_text_mode();
// The monochrome EGA graphics probe; there is none on a terminal.
bool probe_ega_mono();

}  // namespace tv
