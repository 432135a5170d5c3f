// The colours every screen is drawn in, handed to ui by whoever sets them
// up (the start-up sequence and the setup screen, the CUPS filter) as the
// screen is handed its display flags; ui itself never reads them from the
// settings.
#pragma once

#include "base/settings.h"

namespace tv {

// The colour roles as the settings hold them, and the look of a monochrome
// display (boxes framed, a legend's keys bright).
struct UiColours : ColourRoles {
    bool mono = false;
};

// The colours of `s` as ui takes them.
UiColours ui_colours_of(const Settings& s);

}  // namespace tv
