// The display settings handed to the screen and the colours handed to ui,
// which do not read the settings themselves.
#pragma once

#include "base/settings.h"
#include "platform/screen.h"
#include "ui/ui_state.h"

namespace tv {

// The screen's flags for these settings: the cursor has the monochrome
// shapes on a monochrome display and on the monochrome EGA alike.
DisplayFlags display_flags_of(const Settings& s);

// Hands the display flags of `settings` to the screen and its colours to
// ui; run after anything that changes them.
void hand_down_display_settings();

}  // namespace tv
