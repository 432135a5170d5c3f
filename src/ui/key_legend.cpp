#include "ui/key_legend.h"

#include <cstdint>

#include "base/settings.h"
#include "terminal/screen.h"
#include "ui/ui_state.h"

namespace tv {

namespace {

// The legend's keys and words: on a monochrome display the keys stand out,
// on a colour one the words.
struct LegendLook {
    std::uint8_t keys;
    std::uint8_t words;
};

LegendLook legend_look() {
    const std::uint8_t plain = ui_state.colours.background;
    const auto bright = static_cast<std::uint8_t>(plain | 0x08);
    return {ui_state.colours.mono ? bright : plain, ui_state.colours.mono ? plain : bright};
}

}  // namespace

void draw_key_legend(int row, int col) {
    const LegendLook look = legend_look();
    set_output_position(row, col);
    write_text("<F10>", look.keys);
    write_text("Next Screen  ", look.words);
    write_text("<Esc>", look.keys);
    write_text("Previous Screen", look.words);
}

void draw_view_key(int row, int col) {
    const LegendLook look = legend_look();
    set_output_position(row, col);
    write_text("<F5>", look.keys);
    write_text("View", look.words);
}

}  // namespace tv
