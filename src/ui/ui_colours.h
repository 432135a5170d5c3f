// The colours every screen is drawn in, handed to ui by whoever sets them
// up (the start-up sequence and the setup screen, the CUPS filter) as the
// screen is handed its display flags; ui itself never reads them from the
// settings.
#pragma once

#include <cstdint>

#include "base/settings.h"

namespace tv {

// The colour roles, background * 16 + foreground (0: not set), and the
// look of a monochrome display (boxes framed, a legend's keys bright).
struct UiColours {
    std::uint8_t background = 0;
    std::uint8_t menu = 0;
    std::uint8_t message = 0;
    std::uint8_t cursor = 0;
    std::uint8_t heading = 0;
    std::uint8_t shadow = 0;
    bool mono = false;
};

// The colours of `s` as ui takes them.
UiColours ui_colours_of(const Settings& s);

}  // namespace tv
