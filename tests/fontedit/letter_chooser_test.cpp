/*
 * Checks the letter chooser: chooser_step's moves over 222 cells laid 19 to a row, with 13 cells
 * in the last row, and letter_chooser's drawing, typing and keys. A move off an edge wraps within
 * its row or column. Up or down into a column that the short last row lacks skips that row.
 */
#include "fontedit/letter_chooser.h"
#include "fontedit/font_editor_state.h"

#include "font_editor_fixture.h"

namespace tv {
namespace {

TEST(LetterChooser, Moves) {
    const struct {
        int from;
        int key;
        int to;
    } cases[] = {
        {1, key::up, 210},    {14, key::up, 204},    {20, key::up, 1},         {204, key::down, 14},
        {222, key::down, 13}, {1, key::down, 20},    {19, key::right, 1},      {222, key::right, 210},
        {5, key::tab, 6},     {210, key::left, 222}, {20, key::shift_tab, 38}, {2, key::backspace, 1},
        {100, key::home, 1},  {5, key::end, 222},    {209, key::down, 19},     {13, key::up, 222},
    };
    // Example: the last row ends at 222 = 11 × 19 + 13, so Up from cell 14 lands on 204 = 10 × 19
    // + 14, and Down from 204 wraps to 14.
    for (const auto& c : cases) EXPECT_EQ(chooser_step(c.from, c.key), c.to) << c.from << " " << c.key;
}

struct Chooser : FontEditorTest {};

TEST_F(Chooser, DrawsTheGridAndTheHighlight) {
    font_editor.editing.letter_index = 94;
    run({}, [] { letter_chooser(); });
    EXPECT_EQ(row(1).substr(1, 74), "Select a letter with the arrow keys. Press <Enter> to edit, <Esc> to exit.");
    EXPECT_EQ(row(2).substr(1, 9), "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC2");
    EXPECT_EQ(row(2)[77], '\xBF');
    EXPECT_EQ(row(3).substr(1, 9), "\xB3 A \xB3 B \xB3");
    EXPECT_EQ(row(4).substr(1, 5), "\xC3\xC4\xC4\xC4\xC5");
    EXPECT_EQ(row(4)[77], '\xB4');
    EXPECT_EQ(row(24)[53], '\xC5');
    EXPECT_EQ(row(24)[57], '\xC1');
    EXPECT_EQ(row(24)[77], '\xD9');
    EXPECT_EQ(row(25).substr(1, 9), "\xB3 \xF2 \xB3 \xF3 \xB3");  // indexes 210, 211
    EXPECT_EQ(row(25)[53], '\xB3');
    EXPECT_EQ(row(25).substr(50, 3), " \xFE ");  // 254, the last
    // "~" is index 94: row 11, column 71.
    EXPECT_EQ(row(11).substr(70, 3), " ~ ");
    // 94 = 4 × 19 + 18 puts '~' in cell 18 of cell row 5, which is screen row 1 + 2 × 5 = 11. The
    // highlight is the cursor colour with its top bit set.
    EXPECT_EQ(screen_attr(11, 71), settings.colours.cursor | 0x80);
}

TEST_F(Chooser, TypingAndKeys) {
    bool chosen = false;
    // Typing jumps to the typed letter. Left from 'T', the first cell of the row 20 to 38, wraps
    // to 38.
    run({'~', 'T', key::left, key::enter}, [&] { chosen = letter_chooser(); });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(font_editor.editing.letter_index, 38);  // "T" is 20, the first of its row
    EXPECT_EQ(twin->beeps, 0);

    // Space and F5 each beep, and Esc makes letter_chooser return false.
    run({' ', key::f5, key::esc}, [&] { chosen = letter_chooser(); });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(twin->beeps, 2);
}

}  // namespace
}  // namespace tv
