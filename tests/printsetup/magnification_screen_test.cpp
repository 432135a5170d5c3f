/*
 * Drives the magnification set-up screen through the headless terminal. It checks what the screen
 * draws, which field each key leads to or which set-up step it ends in, and which digits the width
 * and height settings accept. It also checks when leaving the screen empties the letter cache.
 * Each table-driven test calls SetUp again for every case, so settings, screen, scripted keys and
 * beep count start fresh before the keys are scripted and the screen runs until it returns a step
 * or the keys run out.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "printsetup/setup_fixture.h"

namespace {

using namespace tv::key;
using tv::settings;
using tv::SetupStep;

struct MagnificationScreen : tvtest::SetupFixture {
    std::optional<SetupStep> run_screen() { return run(tv::magnification_screen); }
};

TEST_F(MagnificationScreen, DrawsExplanationFieldsSamplesAndLegend) {
    // Set before drawing so that the width field on row 10 shows 2 while the height keeps its
    // default of 1.
    settings.width_magnification = "2";
    tv::draw_magnification_screen();
    EXPECT_EQ(text_at(4, 6, 67), "Characters may be enlarged either vertically, horizontally or both,");
    EXPECT_EQ(text_at(10, 6, 67), "Width magnification (1 to 5): 2  Height magnification (1 to 5): 1  ");
    EXPECT_EQ(text_at(22, 6, 67), "     Width 1,    Width 1,      Width 2,            Width 3,        ");
    EXPECT_EQ(text_at(23, 6, 67), "     Height 1    Height 2      Height 1            Height 2        ");
    EXPECT_EQ(text_at(25, 39, 38), "<F10>Next Screen  <Esc>Previous Screen");
    EXPECT_EQ(tv::screen_attr(25, 39), tvtest::background);
    for (int row : {4, 10, 12, 22, 23}) EXPECT_EQ(tv::screen_attr(row, 6), tvtest::menu) << row;
    EXPECT_EQ(tv::screen_attr(3, 4), tvtest::menu);
    EXPECT_EQ(char_at(3, 77), 0xDC);  // the form box's shadow

    // Each sample's letter stands on row 21 under its caption, as tall as
    // its height magnification: 5 rows, or 10.
    struct {
        int col;
        int top;
    } samples[] = {{12, 17}, {24, 12}, {37, 17}, {55, 12}};
    for (const auto& s : samples) {
        EXPECT_EQ(char_at(s.top, s.col), 0xDB) << s.col;
        EXPECT_EQ(char_at(s.top - 1, s.col), ' ') << s.col;
        EXPECT_EQ(char_at(21, s.col), 0xDB) << s.col;
    }
    // The scale beside the first sample runs over its 5 rows (17 to 21) and is labelled 1/8 inch;
    // the one at column 68 runs over 10 rows (12 to 21) and is labelled 1/4 inch.
    EXPECT_EQ(text_at(19, 18, 5), " 1/8\"");
    EXPECT_EQ(char_at(17, 17), 0xC2);
    EXPECT_EQ(char_at(21, 17), 0xC1);
    EXPECT_EQ(text_at(16, 69, 4), "1/4\"");
    EXPECT_EQ(char_at(12, 68), 0xC2);
    EXPECT_EQ(char_at(21, 68), 0xC1);
}

TEST_F(MagnificationScreen, KeysLeadFromFieldToField) {
    const std::pair<int, int> width{10, 36}, height{10, 70};
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::pair<int, int> field;
        std::optional<SetupStep> step;
    } cases[] = {
        {"width, up", {up}, width, {}},
        {"width, home", {home}, width, {}},
        {"width, left", {left}, width, {}},
        {"width, end", {end}, height, {}},
        {"width, 3 moves on at once", {'3'}, height, {}},
        {"width, enter", {enter}, height, {}},
        {"width, f10", {f10}, {}, SetupStep::margins},
        {"width, esc", {esc}, {}, SetupStep::file_and_paper},
        {"height, up", {enter, up}, width, {}},
        {"height, home", {enter, home}, width, {}},
        {"height, enter", {enter, enter}, {}, SetupStep::margins},
        {"height, f10", {enter, f10}, {}, SetupStep::margins},
        {"height, esc", {enter, esc}, {}, SetupStep::file_and_paper},
    };
    for (const Case& c : cases) {
        // TEST_F runs SetUp only once, so each case calls it again to clear the keys, beeps and
        // settings the case before left behind.
        SetUp();
        script({c.keys});
        EXPECT_EQ(run_screen(), c.step) << c.what;
        // A case that ended the screen has no cursor to check; one that ran out of keys must leave
        // the cursor on the expected field.
        if (!c.step) {
            EXPECT_EQ(cursor_at(), c.field) << c.what;
        }
        EXPECT_EQ(twin->beeps, 0) << c.what;
    }
}

// A digit from 1 to 5 is stored and moves on; 0, 6 or a blank beeps once, keeps the old setting 1
// and leaves the typed key shown at the field. In the last case the refused 6 costs one beep and
// the 2 after it is stored.
TEST_F(MagnificationScreen, OnlyOneToFiveIsTaken) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::string width, height;
        int beeps;
        std::pair<int, int> field;
        std::string shown;  // at the field
    } cases[] = {
        {"width 3", {'3'}, "3", "1", 0, {10, 70}, "1"},
        {"width 0 refused", {'0'}, "1", "1", 1, {10, 36}, "0"},
        {"width 6 refused", {'6'}, "1", "1", 1, {10, 36}, "6"},
        {"width blank refused", {' ', enter}, "1", "1", 1, {10, 36}, "_"},
        {"height 5 moves on", {enter, '5'}, "1", "5", 0, {}, ""},
        {"height 0 refused", {enter, '0'}, "1", "1", 1, {10, 70}, "0"},
        {"height 6 then 2", {enter, '6', '2'}, "1", "2", 1, {}, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        script({c.keys});
        run_screen();
        EXPECT_EQ(settings.width_magnification, c.width) << c.what;
        EXPECT_EQ(settings.height_magnification, c.height) << c.what;
        EXPECT_EQ(twin->beeps, c.beeps) << c.what;
        // An empty shown text marks a case that left the screen, where neither the cursor nor the
        // field text is checked.
        if (!c.shown.empty()) {
            EXPECT_EQ(cursor_at(), c.field) << c.what;
            EXPECT_EQ(text_at(c.field.first, c.field.second, 1), c.shown) << c.what;
        }
    }
}

TEST_F(MagnificationScreen, OnlyAChangedMagnificationEmptiesTheLetterCache) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool emptied;
    } cases[] = {
        {"1 over 1", {'1', '1'}, false},
        {"height 1 to 2", {'1', '2'}, true},
        {"width 1 to 4", {'4'}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // Fills the letter cache with font T's letter A, so the run shows whether it is emptied;
        // typing 1 over the default 1 twice changes neither magnification and must keep the cache.
        tv::open_letters(tv::font_path("T"), *tv::read_font_dimensions("T"));
        tv::compute_job_geometry();
        tv::pass_strings('A');
        tv::close_font();
        script({c.keys});
        run_screen();
        EXPECT_EQ(tv::letter_cache_empty(), c.emptied) << c.what;
    }
}

}  // namespace
