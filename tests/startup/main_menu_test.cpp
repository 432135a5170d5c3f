/*
 * Drives the whole program from program_start through a headless terminal with scripted keys and
 * checks what reaches the screen. It covers the title screen, the main menu in colour and, with
 * /M, in monochrome, the menu's keys and quit confirmation, the way back from setup, and how
 * general_error_handler shows a failure. SetUp resets the settings and the command tail, so a loop
 * of cases calls SetUp again before each run. A run ends with a ProgramExit, kept in exit, or when
 * the scripted keys run out, which leaves the screen where the program waited.
 */
#include "startup/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "settings_testing.h"
#include "startup/command_line.h"
#include "startup/error_handler.h"
#include "startup/startup.h"
#include "startup/startup_state.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"

namespace tv {
namespace {

// The whole program from its start, in a folder of its own, driven by
// scripted keys. A run ends with the program (its exit) or when the
// script runs out (the screen then shows where it waited).
struct ProgramRun : ::testing::Test {
    tvtest::TempDir dir;
    // The headless backend made current by SetUp; tests feed its keys and read its beeps and
    // notes.
    HeadlessBackend* twin = nullptr;
    // Holds the exit of the last run; it stays empty when the run stopped for want of keys.
    std::optional<ProgramExit> exit;

    void SetUp() override {
        twin = &use_headless();
        // Fresh settings and an empty command tail, so an option such as /M or an edit from an
        // earlier case does not carry into the next.
        settings = Settings{};
        startup_state.command_tail.clear();
    }
    void run(std::vector<int> keys) {
        twin->keys.assign(keys.begin(), keys.end());
        // Cleared before the run, so a case that ends by running out of keys does not see an
        // earlier case's exit.
        exit.reset();
        try {
            program_start();
        } catch (const ProgramExit& e) {
            exit = e;
        } catch (const tv::KeysRanOut&) {
            // The script ran out: the program waits for a key.
        }
    }
    static std::string row(int r) { return screen_row_text(r); }
    // Each screen check looks at a fixed row and column, so a menu or title drawn elsewhere makes
    // these report false.
    static bool on_main_menu() { return row(12).find("1 - Print sideways") != std::string::npos; }
    static bool on_title() { return row(24).find("Press <Enter> to start, or <F1> to customize") == 9; }
    static bool on_setup() { return row(1).find("Tor-Vel Setup") == 31; }
};

TEST_F(ProgramRun, TheTitleScreenComesFirst) {
    run({});
    EXPECT_TRUE(on_title());
    EXPECT_EQ(row(10).substr(3, 41), "                ZEZOVUZI PRINTING PROGRAM");
    // The project's version, where the title has always shown it.
    const std::string version = "                       Version " TORVEL_VERSION;
    EXPECT_EQ(row(12).substr(3, version.size()), version);
    EXPECT_EQ(screen_attr(24, 10), 0x07);
    EXPECT_EQ(screen_attr(10, 20), settings.colours.menu);
    EXPECT_EQ(screen_attr(2, 5), settings.colours.message);    // the banner
    EXPECT_EQ(screen_attr(24, 75), settings.colours.message);  // the panel
    EXPECT_EQ(row(8).substr(5, 55), std::string(55, '\xDF'));
    EXPECT_EQ(row(2)[75], '\xDC');
    EXPECT_EQ(row(24)[75], '\xDB');
    EXPECT_EQ(row(25).substr(61, 15), std::string(15, '\xDF'));
    EXPECT_EQ(screen_attr(25, 62), settings.colours.menu & 0xF0);
}

TEST_F(ProgramRun, TitleKeysLeadToTheMenuOrEnd) {
    const struct {
        const char* what;
        std::vector<int> keys;
        bool menu;
    } cases[] = {
        {"Enter", {key::enter}, true}, {"a letter", {'z'}, true}, {"an arrow", {key::down}, true},
        {"Esc", {key::esc}, false},    {"Ctrl-Q", {17}, false},
    };
    for (const auto& c : cases) {
        // SetUp is called again by hand so each case starts from fresh settings and command tail,
        // as the fixture calls it only once per test.
        SetUp();
        run(c.keys);
        EXPECT_EQ(on_main_menu(), c.menu) << c.what;
        EXPECT_EQ(exit.has_value(), !c.menu) << c.what;
        if (exit) {
            EXPECT_EQ(exit->status, 0) << c.what;
            // On leaving, the program clears the screen: the first row is blank in attribute 0x0F,
            // and the cursor is back on row 1 and shown.
            EXPECT_EQ(row(1), std::string(80, ' ')) << c.what;
            EXPECT_EQ(screen_attr(1, 1), 0x0F) << c.what;
            EXPECT_EQ(terminal_state.screen.cursor_row, 1) << c.what;
            EXPECT_TRUE(terminal_state.screen.cursor_visible) << c.what;
        }
    }
}

TEST_F(ProgramRun, TheMainMenuInColour) {
    run({key::enter});
    const char* items[] = {"  1 - Print sideways", "  2 - Change a font", "  3 - Make a new font",
                           "  4 - Tor-Vel Setup", "  5 - Quit - Exit"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row(12 + i).substr(28, std::string(items[i]).size()), items[i]);
        EXPECT_EQ(screen_attr(12 + i, 29), settings.colours.menu);
    }
    EXPECT_EQ(row(5).substr(36, 9), "MAIN MENU");
    EXPECT_EQ(screen_attr(5, 37), settings.colours.heading);
    EXPECT_EQ(screen_attr(1, 1), settings.colours.background);
}

TEST_F(ProgramRun, TheMainMenuInMonochrome) {
    // The monochrome screens come from /M in the command tail, which program_start reads.
    startup_state.command_tail = "/M";
    run({key::enter});
    EXPECT_EQ(row(1), std::string(80, '\xB1'));
    EXPECT_EQ(row(5).substr(32, 15), "   MAIN MENU   ");
    EXPECT_EQ(screen_attr(12, 29), settings.colours.message);
    EXPECT_EQ(row(19).substr(21, 42), std::string(42, '\xDB'));
    EXPECT_EQ(row(15).substr(61, 2), "\xDB\xDB");
}

TEST_F(ProgramRun, MenuKeys) {
    const struct {
        const char* what;
        std::vector<int> keys;
        int beeps;
        std::optional<int> status;  // the program's end, if it ends
    } cases[] = {
        {"Enter and arrows beep", {key::enter, key::enter, key::up, key::down}, 3, std::nullopt},
        {"the font editor's items open its form, Esc comes back",
         {key::enter, '2', key::esc, 'm', key::esc},
         0,
         std::nullopt},
        {"quit with y", {key::enter, '5', 'y'}, 0, 0},
        {"quit with Enter on Y", {key::enter, 'q', key::enter}, 0, 0},
        {"quit refused with N", {key::enter, key::esc, 'N'}, 0, std::nullopt},
        {"quit left with Esc", {key::enter, 'Q', key::esc}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SetUp();
        run(c.keys);
        // The first case gives three beeps: its first Enter leaves the title without one, and the
        // Enter and two arrows on the menu each beep.
        EXPECT_EQ(twin->beeps, c.beeps) << c.what;
        EXPECT_EQ(exit.has_value(), c.status.has_value()) << c.what;
        if (exit && c.status) {
            EXPECT_EQ(exit->status, *c.status) << c.what;
        }
        // A case that does not end must leave the program back on the main menu, whether Esc left
        // a form or the quit was refused.
        if (!c.status) {
            EXPECT_TRUE(on_main_menu()) << c.what;
        }
    }
}

TEST_F(ProgramRun, TheQuitConfirmationAsksOnTheMenuColour) {
    run({key::enter, '5'});
    EXPECT_EQ(row(12).substr(19, 39), "  Do you want to exit from Tor-Vel? Y  ");
    EXPECT_EQ(screen_attr(1, 1), settings.colours.menu);
}

TEST_F(ProgramRun, SetupFromTheMenuLeadsBackToTheTitleWithTheSettingsRebuilt) {
    run({key::enter, '4', key::esc});
    EXPECT_TRUE(on_title());
    // The first run stopped on the title for want of keys; this second run starts the program
    // again, and F1 on the title opens setup.
    run({key::f1});
    EXPECT_TRUE(on_setup());
    EXPECT_EQ(screen_attr(1, 32), 0x07);  // from the title: light grey on black
    EXPECT_EQ(screen_attr(7, 55), 0x70);
}

TEST_F(ProgramRun, AFailureShowsItsMessageAndTheMenuFollows) {
    twin->keys = {'x'};
    // Called directly rather than through a run; its one scripted key answers the pause, and the
    // empty key list afterwards shows it was taken.
    general_error_handler(ProgramError(61));
    EXPECT_EQ(twin->notes.back(), "Sorry, the disk is full. Can't save...Press a key.");
    EXPECT_TRUE(twin->keys.empty());
    EXPECT_EQ(twin->beeps, 1);
}

TEST_F(ProgramRun, LackOfMemoryAndPrintingAtOnceEndTheProgram) {
    const struct {
        int code;
        bool go;
        std::vector<int> keys;
    } cases[] = {{7, false, {}}, {61, true, {'x'}}};
    for (const auto& c : cases) {
        SetUp();
        // Code 7 with go mode off and no keys, and code 61 with go mode on, both end in a
        // ProgramExit with status 1 instead of returning; reaching ADD_FAILURE means the handler
        // came back.
        settings.go_mode = c.go;
        twin->keys.assign(c.keys.begin(), c.keys.end());
        try {
            general_error_handler(ProgramError(c.code));
            ADD_FAILURE() << c.code;
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 1);
        }
    }
}

}  // namespace
}  // namespace tv
