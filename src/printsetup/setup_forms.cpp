/*
 * Helpers the set-up forms share: choosing the field to go to from the key that left one, drawing
 * the key legend, and writing field text padded to a width.
 */
#include "printsetup/setup_forms.h"

#include "base/settings.h"
#include "base/text.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "ui/windows.h"

namespace tv {

FontDims setup_font_dims{0, 0, 0, 0, 0};

// Esc always leaves the form backward (off_back), whatever the moves are; Up and Left share the
// previous field, and any key not listed takes `moves.other`.
int next_field(const Moves& moves, int exit_key) {
    switch (exit_key) {
    case key::esc: return off_back;
    case key::up:
    case key::left: return moves.previous;
    case key::home: return moves.first;
    case key::end: return moves.last;
    case key::f10: return moves.f10;
    default: return moves.other;
    }
}

// bright_once is set before each write: key names are bright in mono and the words after them
// bright otherwise, so the two always differ.
void draw_key_legend(int row, int col) {
    const bool mono = settings.mono;
    set_output_position(row, col);
    bright_once = mono;
    write_background("<F10>");
    bright_once = !mono;
    write_background("Next Screen  ");
    bright_once = mono;
    write_background("<Esc>");
    bright_once = !mono;
    write_background("Previous Screen");
}

void write_at(int row, int col, std::string_view text, std::uint8_t attr) {
    set_output_position(row, col);
    write_text(text, attr);
}

// Starts from `width` spaces and leaves the placing of the text to store_fixed.
std::string right_justified(std::string_view text, int width) {
    std::string out(static_cast<std::size_t>(width), ' ');
    store_fixed(out, text);
    return out;
}

std::string field_text(const std::string& setting, int width) {
    // A setting already exactly `width` long is returned as is, without padding.
    if (static_cast<int>(setting.size()) == width) return setting;
    return right_justified(setting, width);
}

}  // namespace tv
