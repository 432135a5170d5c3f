/*
 * Drives the dot-grid letter editor with scripted keys against a font written into the current
 * folder, then checks screen rows, the grid held in font_editor and the bytes of T.FNT. Each test
 * calls open_font before edit, because open_font writes the font, sets the default font, the dims
 * and the letter index, and holds the font as the font form would. Files are read record by
 * record: record 1 is the 120-byte header and record n holds code n + 31, so 'A' is record 34, '~'
 * record 95 and code 254 record 223. Letter indexes are a separate order from codes; index 1 is
 * 'A' and moving past either end wraps between 1 and 222.
 */
#include "fontedit/grid_editor.h"

#include "base/program_error.h"
#include "font_editor_fixture.h"
#include "fontedit/dot_grid.h"
#include "fontedit/font_editor_state.h"

namespace tv {
namespace {

// H is cap height 12 plus descender 3; W is cap width 5 plus spacing 1; each record row is W cells
// plus a CR LF pair, so L = 15 × 8.
const FontDims defaults{12, 5, 1, 8, 3};  // H 15, W 6, L 120

struct GridEditor : FontEditorTest {
    // The font T in the current folder, being edited at `letter`.
    void open_font(tvtest::FontPicture f, int letter_code) {
        write_font("T.FNT", f);
        settings.default_font = "T";
        font_editor.editing.dims = font_editor.editing.old_dims =
            FontDims{f.cap_height, f.cap_width, f.spacing, f.lower_height, f.descender};
        font_editor.editing.letter_index = letter_index_of(letter_code);
        hold_font();  // as the font form leaves it
    }
    bool edit(std::vector<int> keys) {
        return run(keys, [] { grid_editor(); });
    }
    // Default dims with only the header record in the file, so any letter that is saved lies
    // beyond the file's end.
    static tvtest::FontPicture new_font() {
        tvtest::FontPicture f{12, 5, 1, 8, 3};
        f.last_code = 32;  // the header record alone
        return f;
    }
};

// The 6 by 15 grid fills rows 6 to 20, two screen columns per cell, with the frame on rows 5 and
// 21. The cursor opens on the middle cell (3, 8). row() strings start at index 0, so index 32 is
// the column just left of grid.left 34.
TEST_F(GridEditor, GeometryOfTheDefaultFont) {
    open_font(new_font(), 'A');
    edit({});
    const DotGrid& g = font_editor.grid;
    EXPECT_EQ(g.top, 6);
    EXPECT_EQ(g.left, 34);
    EXPECT_EQ(g.bottom, 20);
    EXPECT_EQ(g.right, 45);
    EXPECT_EQ(g.c, 3);
    EXPECT_EQ(g.r, 8);
    EXPECT_EQ(row(5).substr(32, 14), "\xC9" + std::string(12, '\xCD') + "\xBB");
    EXPECT_EQ(row(6)[32], '\xBA');
    EXPECT_EQ(row(21).substr(32, 14), "\xC8" + std::string(12, '\xCD') + "\xBC");
    EXPECT_EQ(row(4)[38], 'A');  // the letter, at column K + W - 1
    // These match the cursor's column 3 and row 8.
    EXPECT_EQ(row(23).substr(35, 2), "3 ");
    EXPECT_EQ(row(23).substr(41, 2), "8 ");
    // The guide marks with their labels and numbers (room 33).
    EXPECT_EQ(row(20).substr(47, 26), std::string(12, '_') + "\xDB\xDB  Descenders");
    // The base line is the last cap row, top + 12 − 1 = 17. The x height mark is 8 rows up from
    // it, at row 10, with its underline on row 9 just above.
    EXPECT_EQ(row(17).substr(47, 25), std::string(12, '_') + "\xDB\xDB  Base line");
    EXPECT_EQ(row(9).substr(47, 12), std::string(12, '_'));
    EXPECT_EQ(row(10).substr(59, 12), "\xDB\xDB  x height");
    EXPECT_EQ(row(6).substr(59, 15), "\xDB\xDB  Caps Height");
    EXPECT_EQ(row(22).substr(42, 28), "\xC0\xC4\xC4\xC1" + std::string(15, '\xC4') + "  Between");
    // Each guide's number is its height from the base line: descenders −3, caps 12, x height 8,
    // and the spacing 1 for Between.
    EXPECT_EQ(row(20).substr(76, 2), "-3");
    EXPECT_EQ(row(17).substr(76, 2), " 0");
    EXPECT_EQ(row(10).substr(76, 2), " 8");
    EXPECT_EQ(row(6).substr(76, 2), "12");
    EXPECT_EQ(row(22).substr(76, 2), " 1");
    EXPECT_EQ(row(9).substr(0, 27), "F:  Forward to next letter ");
    // The header is rewritten right-justified when the editor opens.
    EXPECT_EQ(file("T.FNT").substr(0, 20), "  12   5   1   8   3");
    EXPECT_EQ(file("T.FNT").substr(20, 100), blank_letter_image(defaults).substr(20));
}

TEST_F(GridEditor, WideAndTallFontsUseTheShortGuidesAndKeepTheLetterOnScreen) {
    // With H 22 the top moves up to row 2. The letter shown above the frame then lands on row 1,
    // at index left + W − 2 = 51.
    open_font({20, 20, 2, 10, 2}, 'A');  // H 22, W 22
    edit({});
    EXPECT_EQ(font_editor.grid.top, 2);
    EXPECT_EQ(font_editor.grid.left, 31);
    EXPECT_EQ(row(1)[31 + 22 - 2], 'A');  // on the frame's top line
    EXPECT_EQ(row(23).substr(76, 4), "____");
    EXPECT_EQ(row(25).substr(32, 2), "11");
}

TEST_F(GridEditor, TheCapsHeightLabelEndsAtTheScreensEdge) {
    // 11 to 15 cells a row put the label's last letter past column 80.
    for (int cells = 11; cells <= 15; ++cells) {
        SCOPED_TRACE(cells);
        open_font({12, cells - 1, 1, 8, 3}, 'A');
        edit({});
        ASSERT_EQ(font_editor.grid.top, 6);
        EXPECT_EQ(row(6).substr(66), "\xDB\xDB  Caps Heigh");
        EXPECT_EQ(row(7).substr(0, 25), "space bar a second time. ");
    }
}

TEST_F(GridEditor, TheCursorBlinksOnTheProgramsClock) {
    open_font(new_font(), 'A');
    // A key 0 is a poll without a key; the clock moves while the editor
    // waits, and two such polls end one blink time.
    edit({0});
    // Cursor (3, 8) maps to screen row top + 8 − 1 = 13 and index left − 1 + 2 × (3 − 1) = 37. The
    // two bytes there are blank because the cell has no dot.
    EXPECT_EQ(row(13).substr(37, 2), "  ");  // its true state first
    EXPECT_EQ(manual_clock.ms, 200);
    edit({0, 0});
    // After one blink time the shade replaces the blank; two more polls bring back the true state.
    EXPECT_EQ(row(13).substr(37, 2), "\xB1\xB1");  // the shade, after 0.2 seconds
    edit({0, 0, 0, 0});
    EXPECT_EQ(row(13).substr(37, 2), "  ");
}

TEST_F(GridEditor, KeysMoveWrapAndDraw) {
    const struct {
        const char* what;
        std::vector<int> keys;
        int c, r;
    } cases[] = {
        {"arrows", {key::up, key::left}, 2, 7},
        {"control keys", {key::ctrl_e, key::ctrl_s, key::ctrl_x, key::ctrl_x, key::ctrl_d}, 3, 9},
        {"up wraps from row 1 to row H", {key::home, key::up}, 1, 15},
        {"down wraps from row H to row 1", {key::end, key::down}, 6, 1},
        {"left wraps to column W", {key::home, key::left}, 6, 1},
        {"right wraps to column 1", {key::end, key::right}, 1, 15},
        {"other keys do nothing", {'Z', key::f5, '9'}, 3, 8},
    };
    // Home goes to (1, 1) and End to (6, 15). In the control-key case, ctrl_e acts as up, ctrl_s
    // as left, ctrl_x as down and ctrl_d as right: (3, 8) → (3, 7) → (2, 7) → (2, 9) → (3, 9).
    // Reopening the font puts every case back on (3, 8).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_font(new_font(), 'A');
        edit(c.keys);
        EXPECT_EQ(font_editor.grid.c, c.c);
        EXPECT_EQ(font_editor.grid.r, c.r);
        EXPECT_EQ(twin->beeps, 0);
    }
}

TEST_F(GridEditor, SavingTildeInANewFontWritesBlankRecordsBefore) {
    open_font(new_font(), '~');
    // Home and space set dot (1, 1), and Enter saves '~'. Codes 33 to 125 are written first as
    // blank records, so '~' lands at record 95, the file holds 95 × 120 bytes and highest_code
    // rises to 126.
    edit({key::home, ' ', key::enter});
    const std::string bytes = file("T.FNT");
    ASSERT_EQ(bytes.size(), 95u * 120);
    for (int n = 2; n <= 94; ++n) EXPECT_EQ(record(bytes, defaults, n), blank_letter_image(defaults)) << n;
    EXPECT_EQ(picture(record(bytes, defaults, 95), defaults)[0], "B     ");
    EXPECT_EQ(font_editor.editing.highest_code, 126);
}

TEST_F(GridEditor, AnEmptyLetterBeyondTheEndWritesNothing) {
    open_font(new_font(), 'A');
    // The two spaces set and then clear the same dot, so the letter is empty. Because 'A' lies
    // past the header-only file, nothing is appended and highest_code stays 32.
    edit({' ', ' ', key::enter});
    EXPECT_EQ(file("T.FNT").size(), 120u);
    EXPECT_EQ(font_editor.editing.highest_code, 32);
}

TEST_F(GridEditor, EscKeepsTheRecordAsItWas) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.letters['A'] = {"BBBBB"};
    open_font(f, 'A');
    const std::string before = file("T.FNT");
    // Esc drops the dots set at (1, 1) and (2, 1); every byte after the header stays as it was.
    EXPECT_TRUE(edit({key::home, ' ', key::right, ' ', key::esc}));
    EXPECT_EQ(file("T.FNT").substr(120), before.substr(120));
}

TEST_F(GridEditor, ForwardAndBackSaveAndWrap) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.last_code = 254;
    f.letters[254] = {"B"};
    open_font(f, 254);
    // At index 222 (code 254), 'f' saves the dot added at (2, 1) and moves forward, wrapping to
    // index 1. Record 223 then holds the file's dot at (1, 1) plus the new one.
    edit({key::home, key::right, ' ', 'f'});
    EXPECT_EQ(font_editor.editing.letter_index, 1);
    EXPECT_EQ(picture(record(file("T.FNT"), defaults, 223), defaults)[0], "BB    ");
    EXPECT_EQ(font_editor.grid.c, 2);  // the cursor stays where it was

    // 'B' saves 'A' into record 34 and moves back, wrapping from 1 to 222. The grid is reloaded
    // from the file, so 254's two saved dots show as four bytes from index 33.
    edit({key::home, key::right, ' ', 'B'});
    EXPECT_EQ(font_editor.editing.letter_index, 222);
    EXPECT_EQ(picture(record(file("T.FNT"), defaults, 34), defaults)[0], " B    ");
    EXPECT_EQ(row(6).substr(33, 4), "\xDB\xDB\xDB\xDB");  // the saved 254, read back
}

TEST_F(GridEditor, ContinuousDrawAndErase) {
    open_font(new_font(), 'A');
    // 'C' turns drawing on and marks (1, 1), and each Right marks the cell it reaches. 'e'
    // switches drawing off and erasing on, clearing (3, 1) at once; the Down move keeps erasing.
    edit({key::home, 'C', key::right, key::right, 'e', key::down});
    EXPECT_EQ(font_editor.editing.continuous_draw, false);
    EXPECT_EQ(font_editor.editing.continuous_erase, true);
    EXPECT_EQ(dot(font_editor.grid, 1, 1), 1);
    EXPECT_EQ(dot(font_editor.grid, 2, 1), 1);
    EXPECT_EQ(dot(font_editor.grid, 3, 1), 0);  // erased when erasing came on there
    EXPECT_EQ(row(8).substr(0, 24), "CONTINUOUS ERASING IS ON");

    // Kept across visits: the next letter opened gets a dot at once.
    SetUp();
    open_font(new_font(), 'A');
    font_editor.editing.continuous_draw = true;
    edit({key::enter});
    const std::string bytes = file("T.FNT");
    ASSERT_EQ(bytes.size(), 34u * 120);
    EXPECT_EQ(picture(record(bytes, defaults, 34), defaults)[7], "  B   ");
}

// A letter of 15 rows: `rows` from row `first` on, the rest blank.
std::vector<std::string> letter(std::vector<std::string> rows, int first = 1) {
    std::vector<std::string> out(static_cast<std::size_t>(first - 1), std::string(6, ' '));
    for (std::string& r : rows) {
        r.resize(6, ' ');
        out.push_back(r);
    }
    out.resize(15, std::string(6, ' '));
    return out;
}

TEST_F(GridEditor, InsertAndDeleteRowsAndColumnsAtTheEdges) {
    const struct {
        const char* what;
        std::vector<std::string> before;
        std::vector<int> keys;
        std::vector<std::string> after;
    } cases[] = {
        {"insert row on row 1 doubles it", letter({"B"}), {key::home, 'I', 'R'}, letter({"B", "B"})},
        {"then delete row removes one and clears row H",
         letter({"B"}),
         {key::home, 'I', 'r', key::ctrl_y},
         letter({"B"})},
        {"insert row at row H changes nothing",
         letter({"B", "B"}, 14),
         {key::end, key::ctrl_n},
         letter({"B", "B"}, 14)},
        {"insert row loses row H", letter({"B"}, 15), {key::home, key::ctrl_n}, letter({})},
        {"delete row at row H clears it", letter({"B", "B"}, 14), {key::end, 'D', 'R'}, letter({"B"}, 14)},
        {"insert column at column 1", letter({"B B"}), {key::home, 'i', 'c'}, letter({"BB B"})},
        {"insert column loses column W", letter({"     B"}), {key::home, 'I', 'C'}, letter({})},
        {"delete column at column 1", letter({"B B"}), {key::home, 'D', 'C'}, letter({" B"})},
        {"delete column at column W clears it", letter({"BBBBBB"}), {key::end, 'D', 'C'}, letter({"BBBBB"})},
        {"another key after I does nothing", letter({"B"}), {key::home, 'I', key::esc}, letter({"B"})},
    };
    // Inserting at the cursor row copies that row down one place and pushes row H out; deleting
    // pulls the later rows up and blanks row H. Columns behave the same way with column W. Enter
    // is appended so record 34 holds the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tvtest::FontPicture f{12, 5, 1, 8, 3};
        f.letters['A'] = c.before;
        open_font(f, 'A');
        edit(c.keys + std::vector<int>{key::enter});
        EXPECT_EQ(picture(record(file("T.FNT"), defaults, 34), defaults), c.after);
    }
}

TEST_F(GridEditor, TheRowOrColumnPromptCrossesOnTheCursor) {
    open_font(new_font(), 'A');
    edit({'I'});
    // Cursor (3, 8): row 13, first column 38.
    EXPECT_EQ(row(12).substr(37, 2), "C ");
    EXPECT_EQ(row(13).substr(35, 6), "R O W ");
    EXPECT_EQ(row(14).substr(37, 2), "L ");
    EXPECT_EQ(screen_attr(13, 36), settings.colours.message);
    edit({'I', 0, 0});
    EXPECT_EQ(screen_attr(13, 36), settings.colours.background);
    edit({'I', key::esc});
    EXPECT_EQ(row(12).substr(37, 2), "  ");
    EXPECT_EQ(row(13).substr(35, 2), "  ");
}

TEST_F(GridEditor, ASaveThatFailsLeavesTheFileAsItWas) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.last_code = 40;
    open_font(f, '~');
    edit({});  // opened: the header is rewritten, nothing else
    const std::string before = file("T.FNT");
    // With last_code 40, saving '~' must first append blank records for codes 41 to 125. The
    // 1000-byte budget runs out partway, the run ends with error 61, and T.FNT keeps its earlier
    // bytes.
    write_budget = 1000;  // the first blank letters fit, the rest does not
    EXPECT_EQ(error_code({' ', key::enter}, [] { grid_editor(); }), 61);
    EXPECT_EQ(file("T.FNT"), before);
}

}  // namespace
}  // namespace tv
