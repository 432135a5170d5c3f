// The display settings handed to the screen, which does not read the
// settings itself.
#pragma once

#include "base/settings.h"
#include "terminal/screen.h"

namespace tv {

// The screen's flags for these settings: the cursor has the monochrome
// shapes on a monochrome display and on the monochrome EGA alike.
DisplayFlags display_flags_of(const Settings& s);

// Hands the display flags of `settings` to the screen; run after anything
// that changes them.
void hand_down_display_flags();

}  // namespace tv
