/*
 * Checks the window primitives: role-coloured writers, clear_screen, boxes with a shadow in colour
 * or a frame in monochrome, the forms' key legend, the message window and the save_area and
 * restore_area pair. Tests that must show a stray write fill the screen with a pattern, copy the
 * whole Screen, and compare cells after drawing and after restoring. A saved rectangle is written
 * back by one restore_area, after which another restore changes nothing.
 */
#include "terminal/terminal_state.h"
#include "ui/windows.h"

#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "terminal/headless.h"
#include "terminal/screen.h"
#include "ui/key_legend.h"
#include "ui/ui_state.h"

namespace tv {
namespace {

constexpr std::uint8_t background = 0x17;
constexpr std::uint8_t menu = 0x70;
constexpr std::uint8_t message = 0x4F;
constexpr std::uint8_t shadow = 0x08;

// Reads a cell's character by 1-based row and column, as the screen helpers take them.
std::uint8_t ch(int row, int col) { return terminal_state.screen.cells[row - 1][col - 1].ch; }

struct WindowsTest : ::testing::Test {
    HeadlessBackend* twin = nullptr;
    void SetUp() override {
        twin = &use_headless();
        settings.slow = settings.snow = settings.mono = settings.ega_mono = false;
        settings.colours.background = background;
        settings.colours.menu = menu;
        settings.colours.message = message;
        settings.colours.cursor = 0x2E;
        settings.colours.heading = 0x1E;
        settings.colours.shadow = shadow;
        ui_state.colours = ui_colours_of(settings);
    }
    // Every cell gets its own character and attribute, so a stray or missed
    // cell shows.
    void fill_pattern() {
        // Characters run over 90 values from '!' and attributes from 1 to 127, so no cell holds
        // attribute 0.
        for (int r = 0; r < screen_rows; ++r)
            for (int c = 0; c < screen_cols; ++c)
                terminal_state.screen.cells[r][c] =
                    Cell{std::uint8_t('!' + (r * 7 + c) % 90), std::uint8_t(1 + (r + c) % 127)};
    }
};

// Each writer continues where the last stopped, so the five letters land in columns 1 to 5 of row
// 2 with the role attributes in turn.
TEST_F(WindowsTest, ColourRoleWritersUseTheirAttribute) {
    set_output_position(2, 1);
    write_background("a");
    write_message("b");
    write_menu("c");
    write_cursor("d");
    write_heading("e");
    EXPECT_EQ(screen_row_text(2).substr(0, 5), "abcde");
    const std::uint8_t expected[] = {background, message, menu, 0x2E, 0x1E};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(screen_attr(2, i + 1), expected[i]);
}

// Besides every cell, clear_screen also sets the screen border.
TEST_F(WindowsTest, ClearScreenFillsAndSetsBorder) {
    fill_pattern();
    clear_screen(0x30);
    for (int r = 1; r <= screen_rows; ++r) {
        EXPECT_EQ(screen_row_text(r), std::string(80, ' '));
        for (int c = 1; c <= screen_cols; ++c) ASSERT_EQ(screen_attr(r, c), 0x30);
    }
    EXPECT_EQ(terminal_state.screen.border, 3);
}

// A 10 by 3 box at row 5, column 20 covers columns 20 to 29 on rows 5 to 7; its shadow sits one
// cell right and one down, column 30 on rows 5 to 7 and row 8 from column 21 to 30. Cells beside
// it, (8,20), (4,30) and (5,31), keep 0x07, the attribute of a cell nothing wrote.
TEST_F(WindowsTest, ColourBoxShadow) {
    draw_box(5, 20, 10, 3, menu);
    for (int r = 5; r <= 7; ++r) {
        EXPECT_EQ(screen_row_text(r).substr(19, 10), std::string(10, ' '));
        EXPECT_EQ(screen_attr(r, 20), menu);
        EXPECT_EQ(screen_attr(r, 29), menu);
    }
    EXPECT_EQ(ch(5, 30), 220);
    EXPECT_EQ(ch(6, 30), 219);
    EXPECT_EQ(ch(7, 30), 219);
    for (int c = 21; c <= 30; ++c) {
        EXPECT_EQ(ch(8, c), 223) << c;
        EXPECT_EQ(screen_attr(8, c), shadow);
    }
    EXPECT_EQ(ch(8, 20), ' ');
    EXPECT_EQ(screen_attr(8, 20), 0x07);
    EXPECT_EQ(screen_attr(4, 30), 0x07);
    EXPECT_EQ(screen_attr(5, 31), 0x07);
}

// An explicit shadow attribute holds for that box only: the 4-wide box at column 2 has its shadow
// in column 6, and the next box uses the settings' shadow.
TEST_F(WindowsTest, ShadowColourAppliesToOneBoxOnly) {
    draw_box(2, 2, 4, 2, menu, 0x05);
    draw_box(10, 2, 4, 2, menu);
    EXPECT_EQ(screen_attr(2, 6), 0x05);
    EXPECT_EQ(screen_attr(10, 6), shadow);
}

// In monochrome the frame is drawn inside the box's own cells, six wide by four high, with nothing
// beside or below it.
TEST_F(WindowsTest, MonochromeBoxes) {
    settings.mono = true;
    ui_state.colours = ui_colours_of(settings);
    draw_box(5, 20, 6, 4, menu);
    EXPECT_EQ(screen_row_text(5).substr(19, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(screen_row_text(6).substr(19, 6), "\xBA    \xBA");
    EXPECT_EQ(screen_row_text(7).substr(19, 6), "\xBA    \xBA");
    EXPECT_EQ(screen_row_text(8).substr(19, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(screen_attr(5, 20), menu);
    // No shadow.
    EXPECT_EQ(ch(5, 26), ' ');
    EXPECT_EQ(ch(9, 21), ' ');
    EXPECT_EQ(screen_attr(9, 21), 0x07);

    draw_box(12, 20, 6, 1, menu);  // height 1 shows the bottom edge
    EXPECT_EQ(screen_row_text(12).substr(19, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");

    draw_box(15, 20, 6, 3, message);  // the message colour stays plain
    for (int r = 15; r <= 17; ++r) EXPECT_EQ(screen_row_text(r).substr(19, 6), std::string(6, ' '));
    EXPECT_EQ(screen_attr(16, 20), message);
}

TEST_F(WindowsTest, AColourBoxOnAMonochromeDisplayHasItsShadowAndNoFrame) {
    settings.mono = true;
    ui_state.colours = ui_colours_of(settings);
    draw_colour_box(5, 20, 10, 3, menu);
    EXPECT_TRUE(ui_state.colours.mono);
    EXPECT_EQ(screen_row_text(5).substr(19, 10), std::string(10, ' '));
    EXPECT_EQ(ch(5, 30), 220);
    EXPECT_EQ(ch(8, 21), 223);
    EXPECT_EQ(screen_attr(8, 21), shadow);
}

// The forms' key legend: the keys stand out on a monochrome display, the
// words on a colour one.
TEST_F(WindowsTest, KeyLegendBrightensKeysOrWords) {
    // The legend starts at column 38, so <F10> takes 38 to 42, the words begin at 43, <Esc> at 56
    // and "Previous Screen" ends at 75, leaving 76 untouched. With background 0x17, bright is
    // 0x1F.
    const std::string legend = "<F10>Next Screen  <Esc>Previous Screen";
    for (const bool mono : {false, true}) {
        SetUp();
        settings.mono = mono;
        ui_state.colours = ui_colours_of(settings);
        draw_key_legend(25, 38);
        EXPECT_EQ(screen_row_text(25).substr(37, legend.size()), legend) << mono;
        const std::uint8_t bright = background | 0x08;
        EXPECT_EQ(screen_attr(25, 38), mono ? bright : background) << mono;  // <F10>
        EXPECT_EQ(screen_attr(25, 43), mono ? background : bright) << mono;  // Next Screen
        EXPECT_EQ(screen_attr(25, 56), mono ? bright : background) << mono;  // <Esc>
        EXPECT_EQ(screen_attr(25, 75), mono ? background : bright) << mono;  // Previous Screen
        EXPECT_EQ(screen_attr(25, 76), 0x07) << mono;
    }
}

// One message case: display type, text length, the row offset passed to show_message, and the
// window's expected left column.
struct MessageCase {
    bool mono;
    int length;
    int offset;
    int left;  // first column of the window
};

// The message window in both display types: the window's cells, its
// shadow or frame, and that it touches nothing outside the saved rectangle
// which a restore puts back cell for cell.
TEST_F(WindowsTest, MessageWindowGeometry) {
    // Lengths 20 and 21 give widths 22 and 23 with left columns 29 and 28, so right is 50 in both;
    // offset -3 moves every row up by three.
    const MessageCase cases[] = {
        {false, 20, 0, 29}, {false, 21, 0, 28}, {true, 20, 0, 29}, {true, 21, 0, 28}, {false, 20, -3, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mono " << c.mono << " n " << c.length << " offset " << c.offset);
        // A fresh backend per case, so its notes hold only this message.
        twin = &use_headless();
        settings.mono = c.mono;
        ui_state.colours = ui_colours_of(settings);
        fill_pattern();
        const Screen before = terminal_state.screen;
        const std::string text(c.length, 'M');
        const int w = c.length + 2, left = c.left, right = left + w - 1, v = c.offset;

        show_message(text, v);

        EXPECT_FALSE(terminal_state.screen.cursor_visible);
        ASSERT_EQ(twin->notes.size(), 1u);
        EXPECT_EQ(twin->notes[0], text);
        for (int r = 1; r <= screen_rows; ++r)
            for (int col = 1; col <= screen_cols; ++col) {
                // The saved rectangle runs from row v+9 to v+15 and from column left-1 to right+2;
                // no cell outside it may change.
                bool inside = r >= v + 9 && r <= v + 15 && col >= left - 1 && col <= right + 2;
                if (!inside) {
                    ASSERT_EQ(terminal_state.screen.cells[r - 1][col - 1], before.cells[r - 1][col - 1])
                        << r << "," << col;
                }
            }
        for (int r = v + 10; r <= v + 14; ++r) {
            EXPECT_EQ(screen_attr(r, left), message);
            EXPECT_EQ(screen_attr(r, right), message);
        }
        EXPECT_EQ(screen_row_text(v + 12).substr(left - 1, w), " " + text + " ");
        EXPECT_EQ(screen_row_text(v + 11).substr(left - 1, w), std::string(w, ' '));

        // In colour the shadow is two columns wide, right+1 and right+2, on rows v+11 to v+14, and
        // its bottom row v+15 starts at left+2; the cells at (v+10, right+1) and (v+15, left+1)
        // keep the pattern.
        if (!c.mono) {
            EXPECT_EQ(terminal_state.screen.cells[v + 9][right], before.cells[v + 9][right]);  // row v+10
            for (int r = v + 11; r <= v + 14; ++r)
                for (int col : {right + 1, right + 2}) {
                    EXPECT_EQ(ch(r, col), 219);
                    EXPECT_EQ(screen_attr(r, col), shadow);
                }
            for (int col = left + 2; col <= right + 2; ++col) EXPECT_EQ(ch(v + 15, col), 219);
            EXPECT_EQ(terminal_state.screen.cells[v + 14][left], before.cells[v + 14][left]);  // (v+15, left+1)
        } else {
            // In monochrome the frame is drawn in the background attribute, with a blank margin
            // down its left column and along its top row.
            for (int r = v + 9; r <= v + 15; ++r) {
                EXPECT_EQ(ch(r, left - 1), ' ');
                EXPECT_EQ(screen_attr(r, left - 1), background);
            }
            EXPECT_EQ(screen_row_text(v + 9).substr(left - 1, w + 1), std::string(w + 1, ' '));
            EXPECT_EQ(screen_attr(v + 9, right + 1), background);
            EXPECT_EQ(terminal_state.screen.cells[v + 8][right + 1], before.cells[v + 8][right + 1]);
            EXPECT_EQ(ch(v + 10, right + 1), 196);
            EXPECT_EQ(ch(v + 10, right + 2), 191);
            for (int r = v + 11; r <= v + 14; ++r) {
                EXPECT_EQ(ch(r, right + 1), ' ');
                EXPECT_EQ(ch(r, right + 2), 179);
                EXPECT_EQ(screen_attr(r, right + 2), background);
            }
            EXPECT_EQ(ch(v + 15, left), ' ');
            EXPECT_EQ(ch(v + 15, left + 1), 192);
            EXPECT_EQ(ch(v + 15, right), 196);
            EXPECT_EQ(ch(v + 15, right + 2), 217);
        }

        // After restore_area every cell, inside the rectangle or outside, matches the copy taken
        // before.
        restore_area();
        for (int r = 0; r < screen_rows; ++r)
            for (int col = 0; col < screen_cols; ++col)
                ASSERT_EQ(terminal_state.screen.cells[r][col], before.cells[r][col]) << r + 1 << "," << col + 1;
    }
}

// With its third argument true, show_message makes no save of its own, so restore_area brings back
// the 3 by 2 area saved first, undoing the xyz written over it, and the message stays; with offset
// 0 its text is on row 12.
TEST_F(WindowsTest, MessageWithoutSaveLeavesTheSavedAreaAlone) {
    fill_pattern();
    const Screen before = terminal_state.screen;
    save_area(1, 1, 3, 2);
    show_message("Hello", 0, true);
    set_output_position(1, 1);
    write_text("xyz", 0x70);
    restore_area();  // brings back the first save, not the window's area
    EXPECT_EQ(terminal_state.screen.cells[0][0], before.cells[0][0]);
    EXPECT_EQ(terminal_state.screen.cells[0][2], before.cells[0][2]);
    EXPECT_EQ(ch(12, 40), 'l');
}

// save_area takes column, row, width and height: columns 62 to 74 and rows 11 to 18 here, and
// saving also hides the cursor. The cells just above and to the right stay as clear_screen left
// them.
TEST_F(WindowsTest, SaveAndRestoreRoundTrip) {
    fill_pattern();
    const Screen before = terminal_state.screen;
    save_area(62, 11, 13, 8);
    EXPECT_FALSE(terminal_state.screen.cursor_visible);
    clear_screen(0x30);
    restore_area();
    for (int r = 11; r <= 18; ++r)
        for (int c = 62; c <= 74; ++c)
            ASSERT_EQ(terminal_state.screen.cells[r - 1][c - 1], before.cells[r - 1][c - 1]) << r << "," << c;
    EXPECT_EQ(ch(10, 62), ' ');
    EXPECT_EQ(ch(11, 75), ' ');

    // The buffer is consumed: a second restore, or one without a save,
    // changes nothing.
    clear_screen(0x30);
    restore_area();
    EXPECT_EQ(ch(11, 62), ' ');
    EXPECT_EQ(screen_attr(11, 62), 0x30);
}

}  // namespace
}  // namespace tv
