/*
 * Draws a fixed explanation box on rows 14 to 23 and waits for one key. resize_confirmed reports
 * whether it was Enter.
 */
#include "fontedit/resize_dialog.h"

#include "base/settings.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/windows.h"

namespace tv {

namespace {

struct Line {
    int row;
    const char* text;
};

const Line explanation[] = {
    {14, "You are changing the height or the width of the letters of this font."},
    {15, "When the size grows, blank space is added at the bottom and at the"},
    {16, "right edge of each letter; when it shrinks, rows and columns are"},
    {17, "removed from the bottom and from the right edge of each letter."},
    {19, "To make the change a new font file is made and each letter is copied"},
    {20, "to it, which takes a few seconds. The previous font file stays on the"},
    {21, "disk with the extension OLD."},
    {23, "Press <Enter> to change dimensions, or any other key to exit."},
};

void draw_resize_dialog() {
    draw_box(14, 3, 76, 10, settings.colours.message);
    for (const Line& line : explanation) {
        set_output_position(line.row, 7);
        write_message(line.text);
    }
}

}  // namespace

bool resize_confirmed() {
    draw_resize_dialog();
    hide_cursor();
    // Any other key, Esc included, gives false. The box is left on the screen.
    return wait_key() == key::enter;
}

}  // namespace tv
