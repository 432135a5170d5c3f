/*
 * Tests the screen layer over the headless backend. Text goes out at an output position through
 * one of three writers that the display flags choose: fast, slow or snow-safe. The tests also
 * check wrapping into the next row, text past the last cell being dropped, the cursor's shape and
 * visibility, and how polled keys are mapped. Presents are limited to one per 33 ms, the beep
 * obeys the sound flag, and single cells and text mode are covered too. SetUp installs a fresh
 * headless backend and default display flags, so the fast writer is the one in use unless a test
 * calls use().
 */
#include "terminal/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "process/clock.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "terminal/terminal_state.h"

namespace tv {
namespace {

enum class Writer { fast, slow, snow };

// Gives SCOPED_TRACE a label so a failing case names its writer; the empty string is reached only
// for a value outside the enum.
const char* name(Writer w) {
    switch (w) {
        case Writer::fast: return "fast";
        case Writer::slow: return "slow";
        case Writer::snow: return "snow";
    }
    return "";
}

struct ScreenTest : ::testing::Test {
    // The headless backend, kept so tests can queue keys and count presents and beeps.
    HeadlessBackend* twin = nullptr;
    void SetUp() override {
        twin = &use_headless();
        terminal_state.display_flags = DisplayFlags{};
    }
    // Fast is the writer with neither flag set; slow and snow each set one flag.
    void use(Writer w) {
        terminal_state.display_flags.slow = w == Writer::slow;
        terminal_state.display_flags.snow = w == Writer::snow;
    }
    void write_at(int row, int col, std::string_view text, std::uint8_t attr) {
        set_output_position(row, col);
        write_text(text, attr);
    }
};

TEST_F(ScreenTest, WritersDifferOnlyWhereTheyShould) {
    // The NUL in the middle is the difference: fast and slow write it as a cell, while the
    // snow-safe writer stops at it and leaves blanks.
    const std::string text("AB\0CD", 5);
    struct Case {
        Writer writer;
        std::string cells;  // columns 10..14 of row 3 afterwards
    };
    const Case cases[] = {
        {Writer::fast, std::string("AB\0CD", 5)},
        {Writer::slow, std::string("AB\0CD", 5)},
        {Writer::snow, "AB   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.writer));
        use_headless();
        use(c.writer);
        write_at(3, 10, text, 0x1E);
        // Columns count from 1, so column 10 is index 9 of the row text.
        EXPECT_EQ(screen_row_text(3).substr(9, 5), c.cells);
        EXPECT_EQ(screen_attr(3, 10), 0x1E);
        // The column advances by the whole text, even where the snow-safe
        // writer stopped early; the row stays.
        EXPECT_EQ(terminal_state.output_col, 15);
        EXPECT_EQ(terminal_state.output_row, 3);
    }
}

TEST_F(ScreenTest, EveryWriterRunsOnIntoTheNextRow) {
    for (Writer w : {Writer::fast, Writer::slow, Writer::snow}) {
        SCOPED_TRACE(name(w));
        use_headless();
        use(w);
        // W and X fill columns 79 and 80, then Y and Z go to columns 1 and 2 of row 6 in the same
        // colour. Column 3 keeps the blank colour 0x07. The output column is 79 + 4 = 83 and the
        // row stays 5.
        write_at(5, 79, "WXYZ", 0x70);
        EXPECT_EQ(screen_row_text(5).substr(78), "WX");
        EXPECT_EQ(screen_row_text(6).substr(0, 3), "YZ ");
        EXPECT_EQ(screen_attr(6, 2), 0x70);
        EXPECT_EQ(screen_attr(6, 3), 0x07);
        EXPECT_EQ(terminal_state.output_row, 5);
        EXPECT_EQ(terminal_state.output_col, 83);
    }
}

TEST_F(ScreenTest, TextPastTheLastCellIsDropped) {
    for (Writer w : {Writer::fast, Writer::slow, Writer::snow}) {
        SCOPED_TRACE(name(w));
        use_headless();
        use(w);
        // Row 25 is the last, so only A and B fit in columns 79 and 80; C to F are dropped.
        write_at(25, 79, "ABCDEF", 0x70);
        EXPECT_EQ(screen_row_text(25).substr(78), "AB");
        // Q would fall before the screen and is dropped; R and S land in columns 1 and 2 of row 1.
        write_at(0, 80, "QRS", 0x70);  // starts one cell before the screen
        EXPECT_EQ(screen_row_text(1).substr(0, 3), "RS ");
    }
}

// The slow writer leaves the cursor on the last cell it wrote: Z at row 6, column 2.
TEST_F(ScreenTest, SlowWriterMovesTheCursorAndMayKeepColours) {
    use(Writer::slow);
    write_at(5, 79, "WXYZ", 0x70);
    EXPECT_EQ(terminal_state.screen.cursor_row, 6);
    EXPECT_EQ(terminal_state.screen.cursor_col, 2);

    write_at(2, 1, "abc", 0x4F);
    // Attribute 0 writes only the characters and keeps the colour already there.
    write_at(2, 1, "xy", 0);
    EXPECT_EQ(screen_row_text(2).substr(0, 3), "xyc");
    EXPECT_EQ(screen_attr(2, 1), 0x4F);
    EXPECT_EQ(screen_attr(2, 2), 0x4F);

    // The fast writer leaves the cursor alone.
    use(Writer::fast);
    place_cursor(1, 1);
    write_at(9, 9, "abc", 0x07);
    EXPECT_EQ(terminal_state.screen.cursor_row, 1);
    EXPECT_EQ(terminal_state.screen.cursor_col, 1);
}

// With both flags set the slow writer is chosen, so the NUL is written as a cell.
TEST_F(ScreenTest, SlowWinsOverSnow) {
    terminal_state.display_flags.slow = terminal_state.display_flags.snow = true;
    write_at(1, 1, std::string("A\0B", 3), 0x07);
    EXPECT_EQ(screen_row_text(1).substr(0, 3), std::string("A\0B", 3));
}

TEST_F(ScreenTest, EmptyTextChangesNothing) {
    set_output_position(4, 7);
    // Empty text moves neither the output column (still 7) nor any cell.
    write_text("", 0x70);
    EXPECT_EQ(terminal_state.output_col, 7);
    EXPECT_EQ(screen_row_text(4), std::string(80, ' '));
}

TEST_F(ScreenTest, CursorShapeFollowsDisplayAndInsertMode) {
    struct Case {
        bool mono_cursor, insert;
        int start, end;
    };
    // Colour displays use 6-7 and 4-9; monochrome ones use 11-12 and 0-12; the second shape of
    // each pair is for insert mode.
    const Case cases[] = {
        {false, false, 6, 7},
        {false, true, 4, 9},
        {true, false, 11, 12},
        {true, true, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mono_cursor << c.insert);
        terminal_state.display_flags.mono_cursor = c.mono_cursor;
        hide_cursor();
        EXPECT_FALSE(terminal_state.screen.cursor_visible);
        show_cursor(c.insert);
        EXPECT_TRUE(terminal_state.screen.cursor_visible);
        EXPECT_EQ(terminal_state.screen.cursor_start, c.start);
        EXPECT_EQ(terminal_state.screen.cursor_end, c.end);
    }
    // Placing the cursor keeps its visibility and shape.
    hide_cursor();
    place_cursor(7, 8);
    EXPECT_FALSE(terminal_state.screen.cursor_visible);
    // Start 0 is the monochrome insert shape shown last, kept through the hide and the placing.
    EXPECT_EQ(probe_video().cursor_start, 0);
}

TEST_F(ScreenTest, PollKeyMapsCodes) {
    struct Case {
        int raw, code;
    };
    // 17 (Ctrl-Q) becomes Esc and 255, a lost key, becomes none; every other code passes
    // unchanged. Each poll takes one queued key, and an empty queue gives none.
    const Case cases[] = {
        {17, key::esc},        {255, key::none}, {key::f10, 324}, {key::shift_tab, 271},
        {key::ctrl_home, 375}, {'a', 'a'},       {1, 1},
    };
    for (const auto& c : cases) {
        twin->keys = {c.raw};
        EXPECT_EQ(poll_key(), c.code) << c.raw;
        EXPECT_TRUE(twin->keys.empty());
    }
    EXPECT_EQ(poll_key(), key::none);
}

TEST_F(ScreenTest, WaitKeySkipsLostKeysAndPresentsFirst) {
    // The lost key 255 is skipped, and the 17 after it becomes Esc.
    twin->keys = {255, 17};
    EXPECT_EQ(wait_key(), key::esc);
    EXPECT_GE(twin->presents, 1);
}

// Without any backend polling finds nothing, a wait gives Esc and beep does nothing; the headless
// backend is installed again afterwards.
TEST_F(ScreenTest, WithoutABackendAWaitGivesEsc) {
    set_backend(nullptr);
    EXPECT_EQ(poll_key(), key::none);
    EXPECT_EQ(wait_key(), key::esc);
    EXPECT_EQ(poll_key(), key::none);
    beep();
    use_headless();
}

TEST_F(ScreenTest, PollKeyPresentsAtMostEvery33Ms) {
    const struct {
        std::int64_t clock;
        int presents;
    } steps[] = {{0, 1}, {10, 1}, {32, 1}, {33, 2}, {40, 2}, {100, 3}};
    for (const auto& s : steps) {
        manual_clock.ms = s.clock;
        poll_key();
        EXPECT_EQ(twin->presents, s.presents) << s.clock;
    }
}

TEST_F(ScreenTest, BeepOnlyWithSound) {
    // Default display flags have sound on, so the first beep reaches the backend.
    beep();
    EXPECT_EQ(twin->beeps, 1);
    terminal_state.display_flags.sound = false;
    beep();
    EXPECT_EQ(twin->beeps, 1);
}

TEST_F(ScreenTest, WriteCellKeepsWhatIsZero) {
    struct Case {
        std::uint8_t ch, attr;
        Cell result;
    };
    // A zero character keeps the 'q' already in the cell, a zero attribute keeps its 0x4F, and
    // neither write moves the cursor.
    const Case cases[] = {
        {'x', 0x2E, {'x', 0x2E}},
        {'x', 0, {'x', 0x4F}},
        {0, 0x2E, {'q', 0x2E}},
    };
    for (const auto& c : cases) {
        place_cursor(12, 40);
        write_cell('q', 0x4F);
        write_cell(c.ch, c.attr);
        EXPECT_EQ(read_cell(), c.result);
        EXPECT_EQ(terminal_state.screen.cursor_col, 40);
    }
}

// Text mode blanks every cell to colour 0x07, leaves the border set before it as it was, and does
// not report a monochrome EGA.
TEST_F(ScreenTest, TextModeBlanksAndBorder) {
    write_at(1, 1, "junk", 0x4F);
    set_border(3);
    set_text_mode();
    EXPECT_EQ(screen_row_text(1), std::string(80, ' '));
    EXPECT_EQ(screen_attr(1, 1), 0x07);
    EXPECT_EQ(terminal_state.screen.border, 3);
    EXPECT_FALSE(probe_ega_mono());
}

}  // namespace
}  // namespace tv
