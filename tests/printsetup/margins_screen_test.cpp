/*
 * Drives the margins set-up screen with font T's dimensions loaded. It checks the screen's labels,
 * values and paper picture, and the blinking marker each field puts on that picture. It also
 * checks key navigation between fields A to E, which values are stored or refused with a beep, and
 * how the lines-per-page maximum follows the other settings. That maximum is the paper width minus
 * the top margin, in 120ths of an inch, divided by letter rows times height magnification plus
 * line spacing, truncated; a lower maximum also lowers the stored lines per page.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "printsetup/setup_fixture.h"
#include "printsetup/print_setup_state.h"
#include "terminal/terminal_state.h"

namespace {

using namespace tv::key;
using tv::settings;
using tv::SetupStep;

// With the font T (15 rows a letter), the default settings fit 60 lines:
// (8.5 - .5) * 120 / (15 + 1).
struct MarginsScreen : tvtest::SetupFixture {
    void SetUp() override {
        SetupFixture::SetUp();
        // The base fixture zeroes font_dims; reading T's here supplies the 15-row letters every
        // maximum in these tests is computed from.
        tv::print_setup_state.font_dims = *tv::read_font_dimensions("T");
    }
    std::optional<SetupStep> run_screen() { return run(tv::margins_screen); }
};

// Where the cursor sits in each field; B, C, D and E start where the drawing test finds their
// values.
constexpr std::pair<int, int> field_a{4, 70}, field_b{5, 70}, field_c{6, 73}, field_d{7, 73}, field_e{8, 71};

TEST_F(MarginsScreen, DrawsLabelsValuesPictureAndLegend) {
    // With no keys the screen draws and then stops at its first key read, so the drawing is
    // checked as the user would see it.
    script({});
    run_screen();
    struct {
        int row;
        const char* label;
    } labels[] = {
        {4, "A. Left margin in inches (top of paper to first column):"},
        {5, "B. Top margin in inches (right edge of paper to top line):"},
        {6, "C. Space between each letter (in 72nds of an inch):"},
        {7, "D. Space between each line (in 120ths of an inch):"},
        {8, "E. Lines per page (maximum of 60):"},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(text_at(l.row, 7, static_cast<int>(std::string(l.label).size())), l.label);
        EXPECT_EQ(tv::screen_attr(l.row, 7), tvtest::menu);
    }
    EXPECT_EQ(tv::screen_attr(8, 37), tvtest::menu);
    // Values are right-aligned in their fields: the default top margin .5 fills four columns, and
    // 60 lines fills three.
    EXPECT_EQ(text_at(5, 70, 4), "  .5");
    EXPECT_EQ(text_at(6, 73, 1), "1");
    EXPECT_EQ(text_at(7, 73, 1), "1");
    EXPECT_EQ(text_at(8, 71, 3), " 60");
    EXPECT_EQ(text_at(11, 39, 38), "<F10>Next Screen  <Esc>Previous Screen");
    EXPECT_EQ(tv::screen_attr(11, 39), tvtest::background);

    // The paper: its top edge, the tractor strip with holes on odd rows.
    EXPECT_EQ(text_at(12, 11, 4), "\xC4 \xC4 ");
    EXPECT_EQ(text_at(12, 59, 7), "\xC4 \xC5 \xC4 \xB4");
    EXPECT_EQ(text_at(13, 61, 5), "\xB3 o \xB3");
    EXPECT_EQ(text_at(24, 61, 5), "\xB3   \xB3");
    EXPECT_EQ(tv::screen_attr(12, 11), tvtest::background);
    EXPECT_EQ(tv::screen_attr(17, 40), tvtest::background);
    EXPECT_EQ(char_at(17, 40), 0xDB);  // a letter of the top line
}

TEST_F(MarginsScreen, TheMarkerBlinksOnThePictureWhileItsFieldIsEdited) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int row, col;
        bool down;
        std::string cells;
        int leave;  // to a field whose marker stands elsewhere
    } cases[] = {
        {"A",
         {},
         12,
         43,
         true,
         "\xC2\xB3"
         "A\xB3",
         enter},
        {"B", {enter}, 15, 50, false, "\xC3\xC4\xC4\xC4 B \xC4\xC4\xC4\xB4", enter},
        {"C",
         {enter, enter},
         19,
         24,
         true,
         "\xC2"
         "C\xC1",
         enter},
        {"D",
         {enter, enter, enter},
         20,
         32,
         false,
         "\xC3\xC4"
         "D\xC4\xB4",
         up},
    };
    for (const Case& c : cases) {
        SetUp();
        tv::draw_margins_screen();
        // Snapshot of the untouched picture, taken before any keys run, to compare against once
        // the field is left.
        const tv::Screen picture = tv::terminal_state.screen;
        script({c.keys});
        run_screen();
        // Down cases lay the marker's cells in one column from c.row, the others along c.row from
        // c.col; each cell must hold the expected character with 0x80 set on the background
        // attribute.
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const int row = c.row + (c.down ? static_cast<int>(i) : 0);
            const int col = c.col + (c.down ? 0 : static_cast<int>(i));
            EXPECT_EQ(char_at(row, col), static_cast<std::uint8_t>(c.cells[i])) << c.what << i;
            EXPECT_EQ(tv::screen_attr(row, col), tvtest::background | 0x80) << c.what << i;
        }
        // Leaving the field puts the picture back under the marker.
        SetUp();
        script({c.keys, {c.leave}});
        run_screen();
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const int row = c.row + (c.down ? static_cast<int>(i) : 0);
            const int col = c.col + (c.down ? 0 : static_cast<int>(i));
            // Whole cells are compared, character and attribute, so any trace of the marker fails;
            // the screen arrays are zero-based, hence row - 1 and col - 1.
            EXPECT_EQ(tv::terminal_state.screen.cells[row - 1][col - 1], picture.cells[row - 1][col - 1])
                << c.what << i;
        }
    }
}

// F10 prints from any field without visiting the rest, Esc from A, D or E returns to the
// magnification screen, and Enter on E prints just as F10 does.
TEST_F(MarginsScreen, KeysLeadFromFieldToField) {
    // Key prefixes that walk from field A to B, C, D or E before each case's own keys.
    const std::vector<int> to_b = {enter}, to_c = {enter, enter}, to_d = {enter, enter, enter},
                           to_e = {enter, enter, enter, enter};
    struct Case {
        const char* what;
        std::vector<int> before, keys;
        std::pair<int, int> field;
        std::optional<SetupStep> step;
    } cases[] = {
        {"A, up", {}, {up}, field_a, {}},
        {"A, end", {}, {end, end}, field_e, {}},
        {"A, enter", {}, {enter}, field_b, {}},
        {"A, f10 prints at once", {}, {f10}, {}, SetupStep::print},
        {"A, esc", {}, {esc}, {}, SetupStep::magnification},
        {"B, up", to_b, {up}, field_a, {}},
        {"B, down", to_b, {down}, field_c, {}},
        {"C, up", to_c, {up}, field_b, {}},
        {"C, home", to_c, {home}, field_a, {}},
        {"C, f10", to_c, {f10}, {}, SetupStep::print},
        {"D, up", to_d, {up}, field_c, {}},
        {"D, enter", to_d, {enter}, field_e, {}},
        {"D, esc", to_d, {esc}, {}, SetupStep::magnification},
        {"E, up", to_e, {up}, field_d, {}},
        {"E, home", to_e, {home}, field_a, {}},
        {"E, end", to_e, {end, end}, field_e, {}},
        {"E, enter prints", to_e, {enter}, {}, SetupStep::print},
        {"E, f10 prints", to_e, {f10}, {}, SetupStep::print},
        {"E, esc", to_e, {esc}, {}, SetupStep::magnification},
    };
    for (const Case& c : cases) {
        SetUp();
        script({c.before, c.keys});
        EXPECT_EQ(run_screen(), c.step) << c.what;
        if (!c.step) {
            EXPECT_EQ(cursor_at(), c.field) << c.what;
        }
        EXPECT_EQ(twin->beeps, 0) << c.what;
    }
}

// A refused value beeps once and keeps the old setting, whether the field is left with Enter, F10
// or Esc. A 7.6-inch top margin is refused on the default 8.5-inch paper while 7.5 is taken, and
// the left margin has no such limit. Accepted lines per page are stored right-aligned on Enter ("
// 60") but left-aligned when F10 ends the edit ("12 ").
TEST_F(MarginsScreen, ValuesAreTakenOrRefused) {
    const std::vector<int> to_b = {enter}, to_c = {enter, enter}, to_e = {enter, enter, enter, enter};
    struct Case {
        const char* what;
        std::vector<int> keys;
        // Member pointer to the setting the case checks; it also decides which field the case
        // starts from.
        std::string tv::Settings::*setting;
        std::string stored;
        int beeps;
        std::optional<SetupStep> step;
    } cases[] = {
        {"top margin 7.5 on 8.5 inch paper", {25, '7', '.', '5', enter}, &tv::Settings::top_margin, " 7.5", 0, {}},
        {"top margin 7.6 refused", {25, '7', '.', '6', enter}, &tv::Settings::top_margin, "  .5", 1, {}},
        {"top margin 7.6 refused with f10 too", {25, '7', '.', '6', f10}, &tv::Settings::top_margin, "  .5", 1, {}},
        {"left margin anything", {25, '9', '9', enter}, &tv::Settings::left_margin, "99.0", 0, {}},
        {"60 lines print", {25, '6', '0', enter}, &tv::Settings::lines_per_page, " 60", 0, SetupStep::print},
        {"61 lines refused", {25, '6', '1', enter}, &tv::Settings::lines_per_page, " 60", 1, {}},
        {"61 lines refused on esc", {25, '6', '1', esc}, &tv::Settings::lines_per_page, " 60", 1, {}},
        {"0 lines refused", {25, '0', enter}, &tv::Settings::lines_per_page, " 60", 1, {}},
        {"12 lines with f10", {25, '1', '2', f10}, &tv::Settings::lines_per_page, "12 ", 0, SetupStep::print},
    };
    for (const Case& c : cases) {
        SetUp();
        // Left margin starts on A, top margin on B, lines per page on E, and any other setting on
        // C.
        const std::vector<int>& to = c.setting == &tv::Settings::left_margin      ? std::vector<int>{}
                                     : c.setting == &tv::Settings::top_margin     ? to_b
                                     : c.setting == &tv::Settings::lines_per_page ? to_e
                                                                                  : to_c;
        script({to, c.keys});
        EXPECT_EQ(run_screen(), c.step) << c.what;
        EXPECT_EQ(settings.*c.setting, c.stored) << c.what;
        EXPECT_EQ(twin->beeps, c.beeps) << c.what;
    }
}

TEST_F(MarginsScreen, LetterSpacingIsAtLeastTheFonts) {
    // Field C may not go below the font's own spacing: with spacing 2, passing through C raises
    // the stored 1 to 2.
    tv::print_setup_state.font_dims.spacing = 2;
    script({{enter, enter}});
    run_screen();
    EXPECT_EQ(settings.between_letters, "2");
    EXPECT_EQ(text_at(6, 73, 1), "2");
    SetUp();
    tv::print_setup_state.font_dims.spacing = 2;
    // Typing 1, under that floor, beeps and keeps the cursor on C.
    script({{enter, enter, '1'}});
    run_screen();
    EXPECT_EQ(twin->beeps, 1);
    EXPECT_EQ(cursor_at(), field_c);
    SetUp();
    tv::print_setup_state.font_dims.spacing = 12;  // more than the field can hold: 9 is enough
    script({{enter, enter, '9'}});
    run_screen();
    EXPECT_EQ(twin->beeps, 0);
    // 9 is taken without a beep and the cursor moves on to D.
    EXPECT_EQ(cursor_at(), field_d);
}

TEST_F(MarginsScreen, TheMaximumFollowsTheSettingsAndLowersTheLines) {
    settings.height_magnification = "2";  // 31 columns a line: 30 lines fit
    script({});
    run_screen();
    // The stored 60 drops to the new maximum, 960 / 31 = 30.97 truncated to 30, and both the label
    // and the field show it.
    EXPECT_EQ(settings.lines_per_page, " 30");
    EXPECT_EQ(text_at(8, 7, 35), "E. Lines per page (maximum of 30): ");
    EXPECT_EQ(text_at(8, 71, 3), " 30");

    // A top margin of 4 inches leaves 540 columns: 33 lines of 16; the
    // label loses what the longer maximum left.
    SetUp();
    settings.lines_per_page = "120";
    settings.top_margin = "   0";
    script({{enter, 25, '4', enter}});
    run_screen();
    EXPECT_EQ(text_at(8, 37, 5), "33): ");
    // 540 / 16 = 33.75 truncates to 33, and the stored 120 is lowered to it.
    EXPECT_EQ(settings.lines_per_page, " 33");
}

// Field D's value can lower the maximum on the way to field E: the field
// starts from the lowered setting, so Enter and Esc are taken at once.
TEST_F(MarginsScreen, FieldEStartsFromTheLinesTheMaximumLowered) {
    struct Case {
        const char* what;
        int leave;
        std::optional<SetupStep> step;
    } cases[] = {
        {"enter prints", enter, SetupStep::print},
        {"esc goes back", esc, SetupStep::magnification},
    };
    // Each case runs twice: first stopping on E to see the lowered value already in the field,
    // then again with the leave key to see that it ends the screen without a beep.
    for (const Case& c : cases) {
        SetUp();
        // 16 + 9 dots a line: (8.5 - .5) * 120 / 24 = 40 lines fit.
        script({{enter, enter, enter, '9'}});
        run_screen();
        EXPECT_EQ(text_at(8, 7, 35), "E. Lines per page (maximum of 40): ") << c.what;
        EXPECT_EQ(text_at(8, 71, 3), "40_") << c.what;
        EXPECT_EQ(cursor_at(), field_e) << c.what;
        SetUp();
        script({{enter, enter, enter, '9', c.leave}});
        EXPECT_EQ(run_screen(), c.step) << c.what;
        EXPECT_EQ(twin->beeps, 0) << c.what;
        // The lowered 40 is what gets stored, right-aligned.
        EXPECT_EQ(settings.lines_per_page, " 40") << c.what;
    }
}

TEST_F(MarginsScreen, LinesPerPageShowsAdviceInPlaceOfThePicture) {
    // Drawn and copied first so that the second run can check that leaving E puts the picture
    // back.
    tv::draw_margins_screen();
    const tv::Screen picture = tv::terminal_state.screen;
    script({{enter, enter, enter, enter}});
    run_screen();
    EXPECT_EQ(text_at(16, 9, 61), "The maximum number of lines per page is 60. If more lines are");
    EXPECT_EQ(text_at(17, 9, 42), "required, do one or more of the following:");
    EXPECT_EQ(text_at(19, 22, 25), "  * Reduce the top margin");
    EXPECT_EQ(text_at(20, 22, 33), "  * Reduce the dots between lines");
    EXPECT_EQ(text_at(21, 22, 22), "  * Use a smaller font");
    EXPECT_EQ(text_at(22, 22, 19), "  * Use wider paper");
    EXPECT_EQ(tv::screen_attr(16, 9), tvtest::message);
    // Row 12, the paper's top edge in the picture, is blank while the advice is shown.
    EXPECT_EQ(text_at(12, 1, 78), std::string(78, ' '));
    EXPECT_EQ(char_at(16, 77), 0xDB);  // the box's shadow

    SetUp();
    script({{enter, enter, enter, enter, up}});
    run_screen();
    // Every cell of rows 12 to 25 must match the snapshot except the five cells of D's marker,
    // which Up draws on row 20 from column 32, as in the marker test.
    for (int row = 12; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            if (row == 20 && col >= 32 && col <= 36) continue;  // D's marker stands there now
            EXPECT_EQ(tv::terminal_state.screen.cells[row - 1][col - 1], picture.cells[row - 1][col - 1])
                << row << "," << col;
        }
}

}  // namespace
