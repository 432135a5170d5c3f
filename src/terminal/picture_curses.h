// The picture surface on a real terminal, for the terminal backend: kept
// apart from it so that the model's drawing and the picture's stay short.
#pragma once

#include "terminal/picture.h"

namespace tv {

// The size curses knows, with the cell's pixels as the terminal reports
// them on standard output.
TerminalSize curses_terminal_size(int generation);
// Draws the picture over the whole screen. `unicode`: the locale shows
// Unicode; else cells go out as their code page 437 bytes.
void draw_picture_with_curses(const Picture& picture, bool unicode);
// Sends the primary device attributes request and reads the answer, for at
// most a moment; true when it names sixel graphics.
bool ask_terminal_for_sixel();

}  // namespace tv
