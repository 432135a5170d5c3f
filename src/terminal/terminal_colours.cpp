// How a cell's PC attribute is shown on the terminal at hand: colour
// pairs, bold, blink, reverse; and the cursor's visibility.
#include "terminal/wide_curses.h"
#include "terminal/terminal_backend.h"

namespace tv {

int curses_colour(int pc_colour) {
    static const int base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    // The table puts PC colours into curses' order, and bit 3 is added on as the bright offset: PC
    // 12 (bright red) gives COLOR_RED + 8.
    return base[pc_colour & 7] + (pc_colour & 8);
}

int colour_pair(int fg, int bg, Palette palette) {
    switch (palette) {
        // Pair numbers run from 1 to 128, one for each background and foreground: bg 7, fg 15
        // gives 1 + 112 + 15 = 128.
        case Palette::colours16: return 1 + bg * 16 + fg;
        // The foreground is counted down so that white (7) on black is pair 0, and its bright bit
        // is dropped: fg 14 on bg 1 gives 8 + (7 - 6) = 9.
        case Palette::colours8: return bg * 8 + (7 - (fg & 7));
        case Palette::mono: break;
    }
    return 0;
}

CellLook cell_look(std::uint8_t attr, Palette palette) {
    int fg = attr & 15;
    int bg = (attr >> 4) & 7;
    CellLook look;
    look.blink = (attr & 0x80) != 0;
    switch (palette) {
        case Palette::colours16: look.pair = colour_pair(fg, bg, palette); break;
        case Palette::colours8:
            look.pair = colour_pair(fg, bg, palette);
            look.bold = (fg & 8) != 0;
            break;
        case Palette::mono:
            // The foreground keeps its bright bit, so only an exact match hides the text: fg 8 on
            // bg 0 is still drawn, in bold.
            if (fg == bg) return CellLook{.hidden = true};
            look.reverse = bg != 0;
            look.bold = (fg & 8) != 0;
            break;
    }
    return look;
}

int cursor_visibility(bool visible, int start_line) {
    if (!visible) return 0;
    return start_line <= 4 ? 2 : 1;
}

}  // namespace tv
