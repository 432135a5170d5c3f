// The settings record's defaults, and the colour defaults of each role.
#include "base/settings.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Resets the shared settings record to a value-initialised one, applies the defaults and returns a
// copy, so each test starts from the defaults whatever an earlier test left there.
Settings default_settings() {
    settings = Settings{};
    apply_defaults();
    return settings;
}

// One field of each other kind (a colour, the data drive, the mono choice, the print file) is set,
// along with slow. apply_defaults must rewrite the job fields and the slow and sound flags, and
// leave those four as they were.
TEST(ApplyDefaults, TouchesOnlyJobSettingsAndFlags) {
    settings = Settings{};
    settings.colours.menu = 0x41;
    settings.data_drive = "C:\\DATA";
    settings.mono_choice = "M";
    settings.slow = true;
    settings.print_file = "REPORT.PRN";
    apply_defaults();
    EXPECT_EQ(settings.default_font, "NORMAL");
    EXPECT_EQ(settings.start_page, " 1");
    EXPECT_EQ(settings.paper_width, " 8.5");
    EXPECT_EQ(settings.paper_height, "11.0");
    EXPECT_EQ(settings.left_margin, "  .5");
    EXPECT_EQ(settings.lines_per_page, " 60");
    EXPECT_FALSE(settings.slow);
    EXPECT_TRUE(settings.sound);
    EXPECT_EQ(settings.colours.menu, 0x41);
    EXPECT_EQ(settings.data_drive, "C:\\DATA");
    EXPECT_EQ(settings.mono_choice, "M");
    EXPECT_EQ(settings.print_file, "REPORT.PRN");
}

// Another record gets the same defaults, and the program's settings stay
// as they are.
TEST(ApplyDefaults, ToAnotherRecordLeavesTheSettingsAlone) {
    // A start page other than the default means that, had apply_defaults(other) written to the
    // shared record, the comparison with before would catch it.
    settings = Settings{};
    settings.start_page = " 7";
    const Settings before = settings;
    Settings other;
    other.colours.menu = 0x41;
    apply_defaults(other);
    EXPECT_EQ(settings, before);
    // The shared record, reset to the defaults and given the same menu colour, is what other must
    // equal; the 0x41 surviving in other shows that apply_defaults keeps colours on any record.
    default_settings();
    settings.colours.menu = 0x41;
    EXPECT_EQ(other, settings);
}

// Only roles still holding 0x00 take their default, so menu keeps 0x41 while cursor, set to 0x00,
// is filled in like the untouched roles.
TEST(ApplyColourDefaults, ColourFillsOnlyUnsetRoles) {
    default_settings();
    settings.colours.menu = 0x41;
    settings.colours.cursor = 0x00;  // Black on Black counts as not set
    apply_colour_defaults();
    EXPECT_EQ(settings.colours.background, 0x30);
    EXPECT_EQ(settings.colours.menu, 0x41);
    EXPECT_EQ(settings.colours.message, 0x47);
    EXPECT_EQ(settings.colours.cursor, 0x04);
    EXPECT_EQ(settings.colours.heading, 0x70);
    EXPECT_EQ(settings.colours.shadow, 0x30);
}

// With mono set, every role is replaced even though each holds 0x41, unlike the colour case above
// where set roles are kept.
TEST(ApplyColourDefaults, MonoOverridesEveryRole) {
    default_settings();
    settings.mono = true;
    settings.colours.background = settings.colours.menu = settings.colours.message = 0x41;
    settings.colours.cursor = settings.colours.heading = settings.colours.shadow = 0x41;
    apply_colour_defaults();
    EXPECT_EQ(settings.colours.background, 0x07);
    EXPECT_EQ(settings.colours.menu, 0x07);
    EXPECT_EQ(settings.colours.message, 0x70);
    EXPECT_EQ(settings.colours.cursor, 0x70);
    EXPECT_EQ(settings.colours.heading, 0x07);
    EXPECT_EQ(settings.colours.shadow, 0x70);
}

}  // namespace
}  // namespace tv
