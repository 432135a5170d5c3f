/*
 * Tests the screen shown while a page prints. show_page_text draws the page buffer, and
 * show_progress, called for each slot of a print position, turns printed letters to the highlight
 * and scrolls long lines. The fixture zeroes the colour settings before applying colour defaults,
 * which gives the 0x17 menu and 0x70 highlight the tests check. pass() drives show_progress over
 * every slot of one position.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "printing/progress.h"
#include "printing/printing_state.h"
#include "terminal/headless.h"
#include "ui/ui_state.h"

namespace {

struct Progress : ::testing::Test {
    void SetUp() override {
        tv::use_headless();
        tv::apply_defaults();
        tv::settings.mono = false;
        tv::settings.colours.background = tv::settings.colours.menu = 0;
        tv::settings.colours.heading = 0;
        tv::apply_colour_defaults();
        tv::ui_state.colours = tv::ui_colours_of(tv::settings);
        tv::empty_page_buffer();
        tv::printing_state.job.lines = 60;
    }
    // Takes every slot of position i, from the last slot to the first.
    void pass(int i) {
        for (int slot = tv::printing_state.job.lines; slot >= 1; --slot) {
            const std::string& line = tv::printing_state.page_buffer.lines[static_cast<std::size_t>(slot - 1)];
            // Past the end of a line, the position is shown as a blank.
            const int code = i <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(i - 1)] : ' ';
            tv::show_progress(slot, i, code);
        }
    }
};

std::string numbered(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

TEST_F(Progress, ShortLinesAreFollowedInPlace) {
    tv::printing_state.page_buffer.lines[0] = "HELLO";
    tv::printing_state.page_buffer.longest = 5;
    tv::show_page_text();
    pass(1);
    pass(2);
    EXPECT_EQ(tv::screen_row_text(1).substr(0, 5), "HELLO");
    EXPECT_EQ(tv::screen_attr(1, 1), 0x70);  // printed: highlight
    EXPECT_EQ(tv::screen_attr(1, 2), 0x70);
    EXPECT_EQ(tv::screen_attr(1, 3), 0x17);  // not yet: menu colour
    // Row 25 carries the pause hint from column 28.
    EXPECT_EQ(tv::screen_row_text(25).substr(27, 23), "Press any key to pause.");
}

TEST_F(Progress, LongLinesScrollSoThePrintedPositionStaysInColumn40) {
    tv::printing_state.page_buffer.lines[0] = numbered(200);
    tv::printing_state.page_buffer.longest = 200;
    tv::show_page_text();
    // After position 100, the row starts at position 61, so the position just printed sits in
    // column 40 and the next 40 follow it.
    pass(100);
    const std::string row = tv::screen_row_text(1);
    EXPECT_EQ(row.substr(0, 39), tv::printing_state.page_buffer.lines[0].substr(60, 39));
    EXPECT_EQ(row.substr(39, 41), tv::printing_state.page_buffer.lines[0].substr(99, 41));
    EXPECT_EQ(tv::screen_attr(1, 39), 0x70);
    EXPECT_EQ(tv::screen_attr(1, 40), 0x70);
    EXPECT_EQ(tv::screen_attr(1, 41), 0x17);
    // The last 40 positions no longer scroll: 161..200 in columns 41..80.
    pass(170);
    EXPECT_EQ(tv::screen_attr(1, 50), 0x70);
    EXPECT_EQ(tv::screen_row_text(1)[49], tv::printing_state.page_buffer.lines[0][169]);
}

TEST_F(Progress, OnlyTheFirst23SlotsAreShown) {
    tv::printing_state.job.lines = 80;
    // With 80 slots only slots 1 to 23 are drawn, so screen row 24 stays blank.
    tv::printing_state.page_buffer.lines[23] = "X";  // slot 24
    tv::printing_state.page_buffer.longest = 1;
    tv::show_page_text();
    pass(1);
    EXPECT_EQ(tv::screen_row_text(24).substr(0, 1), " ");
}

}  // namespace
