/*
 * Checks, case by case, the text and number helpers used for settings, then the two default passes
 * over the global settings record. Each table test loops over its cases and streams the input into
 * the failure message, so a failing row is named. The default tests start from a fresh record,
 * either directly or through default_settings(). The record is shared between tests, and these
 * checks depend on which members apply_defaults() and apply_colour_defaults() leave unchanged.
 */
#include "base/colours.h"
#include "base/numbers.h"
#include "base/settings.h"
#include "base/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string_view>

#include "settings_testing.h"

namespace tv {
namespace {

TEST(StoreFixed, RightJustifiesOrKeepsLeftmost) {
    struct Case {
        const char* field;
        const char* value;
        const char* expected;
    };
    // The field keeps its width in every case. A shorter value is right-justified in it (" 8.5" <-
    // "8.5"), a longer one keeps its leftmost characters ("123" into two columns gives "12"), and
    // an empty value leaves only blanks.
    const Case cases[] = {
        {" 1", "123", "12"},       {" 8.5", "8.5", " 8.5"}, {"  .5", ".5", "  .5"},   {"1", "12", "1"},
        {" 8.5", "10.25", "10.2"}, {" 60", "", "   "},      {"11.0", "ABCD", "ABCD"},
    };
    for (const Case& c : cases) {
        std::string field = c.field;
        // store_fixed writes into the string it is given, so each case copies its own field text
        // first.
        store_fixed(field, c.value);
        EXPECT_EQ(field, c.expected) << c.field << " <- " << c.value;
    }
}

// Escape sequences, other controls and bytes that are not UTF-8 never
// reach a terminal from outside text; letters of any script do.
TEST(HarmlessText, ControlsAndBrokenUtf8BecomeQuestionMarks) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"lp: printer not found", "lp: printer not found"},
        {"bad\033]2;PWNED\007\033[31mRED", "bad?]2;PWNED??[31mRED"},
        {"tab\there\r\nnext\x7f", "tab?here??next?"},
        {"c1 \xc2\x9b"
         "31m and \xc2\x85",
         "c1 ?31m and ?"},  // CSI and NEL written in UTF-8
        {"raw \x9b"
         "31m \xff \xc3",
         "raw ?31m ? ?"},                                       // bytes that begin no sequence
        {"overlong \xc0\x9b \xe0\x80\x9b", "overlong ?? ???"},  // an ESC hidden in a longer form
        {"D\xc3\xa9j\xc3\xa0 \xe2\x94\x80 \xf0\x9f\x96\xa8", "D\xc3\xa9j\xc3\xa0 \xe2\x94\x80 \xf0\x9f\x96\xa8"},
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
        {std::string_view("nul\0inside", 10), "nul?inside"},
    };
    for (const Case& c : cases) EXPECT_EQ(harmless_text(c.text), c.shown) << c.text;
}

TEST(NumericValue, ReadsLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    // Only a leading number is read, after leading blanks. Reading stops at the first character
    // that cannot continue it ("1.2.3" gives 1.2, "1-2" gives 1), and text with no digit, such as
    // "", "." or "-", gives 0.
    const Case cases[] = {
        {"  .5", 0.5},  {" 60", 60}, {"abc", 0}, {"", 0},  {"10.", 10}, {"-1", -1}, {"-.5", -0.5},
        {"1.2.3", 1.2}, {"12X", 12}, {" 3 ", 3}, {".", 0}, {"-", 0},    {"+7", 7},  {"1-2", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numeric_value(c.text), c.expected) << c.text;
}

TEST(RoundEven, HalvesGoToEvenNeighbour) {
    // Exact halves go to the even integer (2.5 gives 2, 3.5 gives 4, -2.5 gives -2). Other values
    // go to the nearest, and -0.4 gives plain 0.
    const std::pair<double, long> cases[] = {
        {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-0.4, 0},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(round_even(value), expected) << value;
}

TEST(RoundEven, OutOfRangeSaturates) {
    // Values beyond the range of long are clamped to its ends instead of overflowing.
    EXPECT_EQ(round_even(1e300), LONG_MAX);
    EXPECT_EQ(round_even(-1e300), LONG_MIN);
}

TEST(ShortestDecimal, NoLeadingBlankOrZero) {
    // Fractions lose their leading zero (0.5 gives ".5", -0.5 gives "-.5"), whole numbers show no
    // point, and negative zero prints as "0".
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5"}, {2, "2"},    {1.2, "1.2"}, {-1, "-1"},       {-0.5, "-.5"},
        {0, "0"},    {-0.0, "0"}, {10, "10"},   {10.25, "10.25"}, {123, "123"},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(shortest_decimal(value), expected) << value;
}

TEST(ColourText, ForegroundOnBackground) {
    // The low nibble names the foreground and the high nibble the background. For example, 0x4F is
    // foreground 0xF (Lt White) on background 4 (Red), and 0xE8 shows that a background above 7 is
    // still named.
    EXPECT_EQ(colour_text(0x17), "White on Blue");
    EXPECT_EQ(colour_text(0x4F), "Lt White on Red");
    EXPECT_EQ(colour_text(0x00), "Black on Black");
    EXPECT_EQ(colour_text(0xE8), "Gray on Yellow");
}

TEST(ReadColourText, RecognisedAndNot) {
    // Only upper-case text of the form foreground ON background is read, with extra blanks
    // allowed. The foreground may exceed 7 (YELLOW ON BLACK gives 0x0E) but the background may
    // not, and any other shape gives no value.
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"WHITE ON BLUE", 0x17},
        {"LT WHITE ON RED", 0x4F},
        {"  BLACK   ON  WHITE  ", 0x70},
        {"YELLOW ON BLACK", 0x0E},
        {"BLACK ON YELLOW", std::nullopt},  // background above 7
        {"WHITEONBLUE", std::nullopt},
        {"WHITE", std::nullopt},
        {"LT GRAY ON BLUE", std::nullopt},
        {"WHITE ON", std::nullopt},
        {" ON BLUE", std::nullopt},
        {"White on Blue", std::nullopt},  // callers upper-case first
        {"WHITE ON BLUE ON RED", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_colour_text(text), expected) << text;
}

TEST(ApplyDefaults, TouchesOnlyJobSettingsAndFlags) {
    // The settings record is shared by every test, so it is reset before the non-default values
    // that apply_defaults must leave alone are set.
    settings = Settings{};
    settings.menu_color = 0x41;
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
    // slow is cleared and sound set, while the colour, drive, mono choice and print file set above
    // keep their values.
    EXPECT_FALSE(settings.slow);
    EXPECT_TRUE(settings.sound);
    EXPECT_EQ(settings.menu_color, 0x41);
    EXPECT_EQ(settings.data_drive, "C:\\DATA");
    EXPECT_EQ(settings.mono_choice, "M");
    EXPECT_EQ(settings.print_file, "REPORT.PRN");
}

TEST(ApplyColourDefaults, ColourFillsOnlyUnsetRoles) {
    default_settings();
    settings.menu_color = 0x41;
    settings.cursor_color = 0x00;  // Black on Black counts as not set
    // Only roles still at 0x00 receive a default, so menu keeps 0x41 while cursor, set to Black on
    // Black, gets 0x04.
    apply_colour_defaults();
    EXPECT_EQ(settings.background_color, 0x30);
    EXPECT_EQ(settings.menu_color, 0x41);
    EXPECT_EQ(settings.message_color, 0x47);
    EXPECT_EQ(settings.cursor_color, 0x04);
    EXPECT_EQ(settings.heading_color, 0x70);
    EXPECT_EQ(settings.shadow_color, 0x30);
}

TEST(ApplyColourDefaults, MonoOverridesEveryRole) {
    default_settings();
    // With mono set, every role is replaced whatever it held, each by either 0x07 or 0x70.
    settings.mono = true;
    settings.background_color = settings.menu_color = settings.message_color = 0x41;
    settings.cursor_color = settings.heading_color = settings.shadow_color = 0x41;
    apply_colour_defaults();
    EXPECT_EQ(settings.background_color, 0x07);
    EXPECT_EQ(settings.menu_color, 0x07);
    EXPECT_EQ(settings.message_color, 0x70);
    EXPECT_EQ(settings.cursor_color, 0x70);
    EXPECT_EQ(settings.heading_color, 0x07);
    EXPECT_EQ(settings.shadow_color, 0x70);
}

}  // namespace
}  // namespace tv
