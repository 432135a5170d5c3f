#include "ui/ui_colours.h"

namespace tv {

// Copies the settings' colour roles and monochrome flag into ui's record.
UiColours ui_colours_of(const Settings& s) { return {s.colours, s.mono}; }

}  // namespace tv
