#include "startup/setup_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/colours.h"
#include "base/settings.h"
#include "settings_testing.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"

namespace tv {
namespace {

using namespace key;

// Keys that type a text and end the field with Enter.
std::vector<int> typed(const std::string& text, int end_key = enter) {
    std::vector<int> keys(text.begin(), text.end());
    keys.push_back(end_key);
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct SetupScreen : ::testing::Test {
    tvtest::TempDir dir;
    HeadlessBackend* twin = nullptr;
    void SetUp() override {
        twin = &use_headless();
        default_settings();
        apply_colour_defaults();
    }
    // Runs the screen until it is left or the keys run out; true when it
    // was left.
    bool run(const std::vector<int>& keys, bool from_title = false) {
        twin->keys.assign(keys.begin(), keys.end());
        try {
            setup_screen(from_title);
            return true;
        } catch (const tv::KeysRanOut&) {
            return false;
        }
    }
    static std::string row(int r) { return screen_row_text(r); }
    static std::string profile() { return tvtest::read_file("TORVEL.PRO"); }
};

TEST_F(SetupScreen, DrawsItsLabelsValuesLegendAndColours) {
    settings.printer_init = "<ESC>@";
    EXPECT_FALSE(run({}));
    EXPECT_EQ(row(1).substr(31, 13), "Tor-Vel Setup");
    EXPECT_EQ(row(3).substr(0, 32), "Drive and/or Path for PRN files:");
    EXPECT_EQ(row(9).substr(0, 32), "Snow check, <Y>es or <N>o      :");
    EXPECT_EQ(row(4).substr(33, 6), "<ESC>@");
    EXPECT_EQ(row(6)[33], 'Y');
    EXPECT_EQ(row(7)[33], 'C');
    EXPECT_EQ(row(8)[33], 'F');
    EXPECT_EQ(row(9)[33], 'N');
    EXPECT_EQ(row(25).substr(0, 46), "<F10>Save Settings    <Esc>Exit Without Saving");
    EXPECT_EQ(screen_attr(25, 1), settings.colours.menu | 8);
    EXPECT_EQ(screen_attr(25, 6), settings.colours.menu);
    EXPECT_EQ(row(13).substr(0, 21), "Menu Color          :");
    EXPECT_EQ(row(13).substr(22, 13), "White on Blue");
    EXPECT_EQ(row(7).substr(54, 26), "     Available Colors     ");
    EXPECT_EQ(row(10).substr(54, 26), " Black         Black      ");
    EXPECT_EQ(row(25).substr(54, 26), " Lt White                 ");
    EXPECT_EQ(screen_attr(10, 55), settings.colours.cursor);
}

TEST_F(SetupScreen, AnswersAreUpperCasedAndRefusedOnesEditedAgain) {
    // Sound: "y" typed; mono: "X" refused and then "c".
    EXPECT_FALSE(run(std::vector<int>{enter, enter, enter} + typed("y") + typed("X") + typed("c")));
    EXPECT_EQ(settings.sound_choice, "Y");
    EXPECT_TRUE(settings.sound);
    EXPECT_EQ(twin->beeps, 1);
    EXPECT_EQ(terminal_state.screen.cursor_row, 8);  // on to the display answer
}

TEST_F(SetupScreen, MonoRemovesTheColoursAtOnceAndColourBringsThemBack) {
    EXPECT_FALSE(run(std::vector<int>{enter, enter, enter, enter} + typed("m")));
    EXPECT_TRUE(settings.mono);
    EXPECT_EQ(row(13), std::string(80, ' '));
    EXPECT_EQ(row(8).substr(54, 26), std::string(26, ' '));

    // With mono on, End and leaving the last answer both lead to field 1.
    SetUp();
    settings.mono = true;
    settings.mono_choice = "M";
    EXPECT_FALSE(run({end}));
    EXPECT_EQ(terminal_state.screen.cursor_row, 3);
    EXPECT_FALSE(run({up, down, down, down, down, down, down, down, enter}));
    EXPECT_EQ(terminal_state.screen.cursor_row, 3);

    EXPECT_FALSE(run(std::vector<int>{enter, enter, enter, enter} + typed("c")));
    EXPECT_FALSE(settings.mono);
    EXPECT_EQ(row(13).substr(22, 13), "White on Blue");
}

// The printer's pins: a row of their own below the answers, where the
// screen had none, answered as they are and saved with F10.
TEST_F(SetupScreen, ThePrinterPinsAreAnAnswerOfTheirOwnRow) {
    EXPECT_FALSE(run({}));
    EXPECT_EQ(row(9).substr(0, 32), "Snow check, <Y>es or <N>o      :");
    EXPECT_EQ(row(10).substr(0, 36), "Printer <9>-pin or <24>-pin    : 9  ");
    EXPECT_EQ(screen_attr(10, 1), settings.colours.menu);
    EXPECT_EQ(row(11).substr(0, 54), std::string(54, ' '));
    EXPECT_EQ(row(12).substr(0, 21), "Background Color    :");
    EXPECT_EQ(row(10).substr(54, 26), " Black         Black      ");

    // A kind given on the command line shows as the answer.
    SetUp();
    settings.printer_kind = Settings::PrinterKind::twenty_four_pin;
    settings.pins_choice.clear();
    EXPECT_FALSE(run({}));
    EXPECT_EQ(row(10).substr(33, 2), "24");

    const std::vector<int> to_pins = {enter, enter, enter, enter, enter, enter, enter};
    const struct {
        const char* typed;
        Settings::PrinterKind kind;
        const char* line;  // the profile's last line
    } cases[] = {
        {"24", Settings::PrinterKind::twenty_four_pin, "PRINTER PINS 24\r\n"},
        {"9", Settings::PrinterKind::nine_pin, "DEFAULT FONT NORMAL\r\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        settings.printer_kind = Settings::PrinterKind::nine_pin;
        settings.pins_choice.clear();
        // "7" and "2" refused with a beep, the field edited again.
        EXPECT_TRUE(run(to_pins + std::vector<int>{ctrl_y} + typed("7") + std::vector<int>{ctrl_y} + typed("2") +
                        std::vector<int>{ctrl_y} + typed(c.typed, f10)))
            << c.typed;
        EXPECT_EQ(twin->beeps, 2) << c.typed;
        EXPECT_EQ(settings.printer_kind, c.kind) << c.typed;
        EXPECT_EQ(settings.pins_choice, c.typed);
        const std::string saved = profile();
        EXPECT_EQ(saved.substr(saved.size() - std::string(c.line).size()), c.line) << c.typed;
    }

    // Up from the first colour row comes back to the pins.
    SetUp();
    EXPECT_FALSE(run(std::vector<int>{end, up, up, up, up, up, up}));
    EXPECT_EQ(terminal_state.screen.cursor_row, 10);
}

TEST_F(SetupScreen, ColourTextsAreReadAndSavedWithF10) {
    const struct {
        const char* typed;
        bool accepted;
        std::uint8_t menu;
    } cases[] = {
        {"white on black", true, 0x07},
        {"Yellow on Blue", true, 0x1E},
        {"Blue on Yellow", false, 0x17},
        {"purple on black", false, 0x17},
    };
    for (const auto& c : cases) {
        SetUp();
        // End: the shadow row; Up four times: the menu row, blanked with Ctrl-Y.
        const bool left = run(std::vector<int>{end, up, up, up, up, ctrl_y} + typed(c.typed, f10));
        EXPECT_EQ(left, c.accepted) << c.typed;
        EXPECT_EQ(twin->beeps, c.accepted ? 0 : 1) << c.typed;
        if (left) {
            EXPECT_EQ(settings.colours.menu, c.menu) << c.typed;
            EXPECT_NE(profile().find("MENU COLOR       " + colour_text(c.menu) + "\r\n"), std::string::npos) << c.typed;
        }
    }
}

TEST_F(SetupScreen, TheScreenKeepsItsEntryColoursWhileOpen) {
    // A new menu colour shows as text on the row; the screen stays as it was.
    EXPECT_FALSE(run(std::vector<int>{end, up, up, up, up, ctrl_y} + typed("Yellow on Blue")));
    EXPECT_EQ(row(13).substr(22, 14), "Yellow on Blue");
    EXPECT_EQ(screen_attr(1, 1), 0x17);

    SetUp();
    EXPECT_FALSE(run({}, true));
    EXPECT_EQ(screen_attr(1, 32), 0x07);
    EXPECT_EQ(screen_attr(8, 55), 0x70);
    EXPECT_EQ(screen_attr(3, 34), 0x70);  // the field being edited
    SetUp();
    EXPECT_TRUE(run({esc}, true));
    EXPECT_EQ(settings.colours.menu, 0x17);  // the stored colours again
    EXPECT_EQ(settings.colours.cursor, 0x04);
}

TEST_F(SetupScreen, EscWritesNothingAndF10WritesTheProfile) {
    EXPECT_TRUE(run(typed("DATA", down) + typed("<ESC>@", esc)));
    EXPECT_FALSE(std::filesystem::exists("TORVEL.PRO"));
    EXPECT_EQ(settings.data_drive, "DATA");  // kept until the settings are rebuilt

    SetUp();
    settings.data_drive = "OLD";
    EXPECT_TRUE(run({ctrl_y, f10}));
    EXPECT_EQ(profile().find("DATA DRIVE"), std::string::npos);
    EXPECT_NE(profile().find("PAPER WIDTH  8.5\r\n"), std::string::npos);
}

// A data folder longer than the field's 40 columns is kept whole, in the
// letter case typed: typed, or left as it was, it is saved whole; the
// field shows 40 columns.
TEST_F(SetupScreen, ALongDataFolderIsSavedWhole) {
    const std::string folder = "/srv/Printing/department-of-accounts/monthly-reports/2026/";  // 58
    EXPECT_TRUE(run(std::vector<int>{ctrl_y} + typed(folder, f10)));
    EXPECT_EQ(settings.data_drive, folder);
    EXPECT_NE(profile().find("DATA DRIVE   " + folder + "\r\n"), std::string::npos);

    SetUp();
    settings.data_drive = folder + "MORE/";
    EXPECT_FALSE(run({}));
    EXPECT_EQ(row(3).substr(33, 41), folder.substr(0, 40) + " ");
    EXPECT_TRUE(run({enter, f10}));
    EXPECT_NE(profile().find("DATA DRIVE   " + folder + "MORE/\r\n"), std::string::npos);
}

TEST_F(SetupScreen, TheDisplayAnswerChoosesTheWriterAtOnce) {
    EXPECT_FALSE(run(std::vector<int>{enter, enter, enter, enter, enter} + typed("s")));
    EXPECT_TRUE(settings.slow);
    EXPECT_FALSE(run(std::vector<int>{enter, enter, enter, enter, enter} + typed("f")));
    EXPECT_FALSE(settings.slow);
}

}  // namespace
}  // namespace tv
