#include "startup/display_flags.h"

#include <gtest/gtest.h>

#include "terminal/headless.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"

namespace {

using namespace tv;

// The screen reads only what it is handed: the cursor takes the
// monochrome shapes for a monochrome display and for the monochrome EGA.
TEST(DisplayFlags, TheCursorShapeFollowsEitherMonochromeFlag) {
    struct Case {
        bool mono, ega_mono, mono_cursor;
    };
    const Case cases[] = {
        {false, false, false},
        {true, false, true},
        {false, true, true},
        {true, true, true},
    };
    for (const Case& c : cases) {
        Settings s;
        s.mono = c.mono;
        s.ega_mono = c.ega_mono;
        EXPECT_EQ(display_flags_of(s).mono_cursor, c.mono_cursor) << c.mono << c.ega_mono;
    }
}

// Handing down carries the writer and the bell, which the screen then
// obeys: a beep with the sound off rings nothing.
TEST(DisplayFlags, HandedDownFlagsRuleTheScreen) {
    HeadlessBackend& twin = use_headless();
    settings = Settings{};
    settings.slow = true;
    settings.sound = false;
    hand_down_display_settings();
    EXPECT_TRUE(terminal_state.display_flags.slow);
    beep();
    EXPECT_EQ(twin.beeps, 0);
    settings.sound = true;
    hand_down_display_settings();
    beep();
    EXPECT_EQ(twin.beeps, 1);
    settings = Settings{};
    hand_down_display_settings();
}

}  // namespace
