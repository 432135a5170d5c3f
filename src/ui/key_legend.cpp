#include "ui/key_legend.h"

#include <cstdint>

#include "platform/screen.h"
#include "base/settings.h"
#include "ui/ui_state.h"

namespace tv {

void draw_key_legend(int row, int col) {
    const std::uint8_t plain = ui_state.colours.background;
    const auto bright = static_cast<std::uint8_t>(plain | 0x08);
    const std::uint8_t keys = ui_state.colours.mono ? bright : plain;
    const std::uint8_t words = ui_state.colours.mono ? plain : bright;
    set_output_position(row, col);
    write_text("<F10>", keys);
    write_text("Next Screen  ", words);
    write_text("<Esc>", keys);
    write_text("Previous Screen", words);
}

}  // namespace tv
