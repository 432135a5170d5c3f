/*
 * Tests run_form, which edits a table of fields in turn, each bound to a Settings member through a
 * pointer to member, and draw_form_values, which only paints their stored values. A field's check
 * function can refuse a value, and run_form returns where to go next: a table target such as 2, or
 * off_forward or off_back.
 */
#include "ui/form.h"
#include "ui/ui_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "terminal/screen.h"

namespace tv {
namespace {

// Accepts only the exact values "Y" and "N".
bool yes_or_no(std::string& value) { return value == "Y" || value == "N"; }

// Two fields; Enter on the second leads past the table.
const FormField fields[] = {
    {.row = 3,
     .col = 10,
     .width = 2,
     .options = {.numeric = true},
     .setting = &Settings::start_page,
     .moves = {0, 0, 1, off_forward, 1}},
    {.row = 4,
     .col = 10,
     .width = 1,
     .options = {.upper_case = true},
     .setting = &Settings::double_strike,
     .moves = {0, 0, 1, off_forward, 2},
     .check = yes_or_no},
};

struct FormTest : ::testing::Test {
    HeadlessBackend* twin = nullptr;
    // Stored values are reset each time, so every case starts from " 1" and "Y".
    void SetUp() override {
        twin = &use_headless();
        settings.slow = settings.snow = settings.mono = false;
        settings.sound = true;
        settings.colours.menu = 0x17;
        settings.colours.cursor = 0x70;
        ui_state.colours = ui_colours_of(settings);
        settings.start_page = " 1";
        settings.double_strike = "Y";
        ui_state.insert_mode = false;
    }
};

TEST_F(FormTest, KeysMoveBetweenFieldsAndOffTheForm) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int target;
        std::string start_page;
        std::string double_strike;
        int beeps;
    };
    // In "a refused value", Enter stores " 1" and moves on, x is typed and refused by yes_or_no
    // with one beep, the field is edited again still holding x, so N overwrites it and Enter
    // leaves to target 2. In "Up goes back", Up stores N and returns to the first field, 3 is
    // typed at its start, and F10 stores "3 " unnormalised and leaves forward.
    const Case cases[] = {
        {"Enter stores each field and leads past the table", {'5', key::enter, 'n', key::enter}, 2, " 5", "N", 0},
        {"Esc leaves without storing the field", {'7', key::esc}, off_back, " 1", "Y", 0},
        {"a refused value is edited again as it was left",
         {key::enter, 'x', key::enter, 'N', key::enter},
         2,
         " 1",
         "N",
         1},
        {"Up goes back, F10 leaves forward", {key::enter, 'N', key::up, '3', key::f10}, off_forward, "3 ", "N", 0},
        {"Home and End", {key::end, key::end, key::home, key::home, key::esc}, off_back, " 1", "Y", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        twin->keys.assign(c.keys.begin(), c.keys.end());
        int target = 0;
        try {
            // Editing starts at the first field.
            target = run_form(fields, 0);
        } catch (const KeysRanOut&) {
            ADD_FAILURE() << c.what << ": the form wanted more keys";
        }
        EXPECT_EQ(target, c.target) << c.what;
        EXPECT_EQ(settings.start_page, c.start_page) << c.what;
        EXPECT_EQ(settings.double_strike, c.double_strike) << c.what;
        EXPECT_EQ(twin->beeps, c.beeps) << c.what;
    }
}

// Values are drawn in the menu attribute from column 10, the column after each field stays blank,
// and row 5 is untouched.
TEST_F(FormTest, TheTableDrawsTheValuesAndNothingElse) {
    settings.start_page = "12";
    draw_form_values(fields);
    EXPECT_EQ(screen_row_text(3).substr(9, 3), "12 ");
    EXPECT_EQ(screen_row_text(4).substr(9, 2), "Y ");
    EXPECT_EQ(screen_attr(3, 10), 0x17);
    EXPECT_EQ(screen_row_text(5), std::string(80, ' '));
}

}  // namespace
}  // namespace tv
