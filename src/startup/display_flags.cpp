/*
 * Derives the screen's flags and ui's colours from the settings and stores them in terminal_state
 * and ui_state.
 */
#include "startup/display_flags.h"

#include "terminal/terminal_state.h"

namespace tv {

DisplayFlags display_flags_of(const Settings& s) {
    DisplayFlags flags;
    flags.slow = s.slow;
    flags.snow = s.snow;
    flags.sound = s.sound;
    flags.mono_cursor = s.mono || s.ega_mono;
    return flags;
}

void hand_down_display_settings() {
    // Reads the global settings, so earlier changes show only once this runs.
    terminal_state.display_flags = display_flags_of(settings);
    ui_state.colours = ui_colours_of(settings);
}

}  // namespace tv
