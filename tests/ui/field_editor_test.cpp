/*
 * Exercises the one-line field editor through the headless backend: each test queues keys, lets
 * edit_field read them, then checks the edited text, the key that ended the edit, the beeps
 * counted and the screen cells the backend holds. The table test resets the fixture per case, so
 * settings, insert mode and the backend's queue and beep count start afresh. Other tests cover
 * normalise_number on its own, the underscores a field shows while edited, a long text scrolling
 * inside a narrower field, and that per-edit options and insert mode end with the edit.
 */
#include "terminal/terminal_state.h"
#include "ui/field_editor.h"
#include "ui/ui_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/text.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "terminal/screen.h"

namespace tv {
namespace {

// Distinct attributes for the menu and cursor roles, so a screen_attr check can tell which role
// drew a cell.
constexpr std::uint8_t menu = 0x17;
constexpr std::uint8_t cursor = 0x70;

struct FieldEditorTest : ::testing::Test {
    HeadlessBackend* twin = nullptr;
    // Settings and ui_state are shared globals, so every value the edits read is set here rather
    // than left from an earlier test; insert mode starts off so that Ins in a case switches it on.
    void SetUp() override {
        twin = &use_headless();
        settings.slow = settings.snow = settings.mono = settings.ega_mono = false;
        settings.sound = true;
        settings.colours.menu = menu;
        settings.colours.cursor = cursor;
        ui_state.colours = ui_colours_of(settings);
        ui_state.insert_mode = false;
    }
};

// One table row: the field's starting text, whose length is the field's width, the keys queued in
// order, and the expected text, ending key and beep count.
struct EditCase {
    const char* what;
    std::string text;
    FieldOptions options;
    std::vector<int> keys;
    std::string result;
    int exit_key;
    int beeps = 0;
};

// Option sets shared by the table; decimals is how many digits may follow the point, so under
// number0 a point is refused.
const FieldOptions plain{};
const FieldOptions upper{.upper_case = true};
const FieldOptions auto_exit{.auto_exit = true};
const FieldOptions number0{.numeric = true};
const FieldOptions number1{.numeric = true, .decimals = 1};
const FieldOptions number2{.numeric = true, .decimals = 2};

TEST_F(FieldEditorTest, KeysEditTheFieldAndEndIt) {
    using namespace key;
    // Worked cases: in "insert drops the last", Right moves to B, Ins turns on insert, and X
    // pushes B and C right while D falls off the fixed width, giving "AXBC". In "typing past the
    // end beeps", X and Y fill "AB", Z has no room and beeps once, and Backspace blanks Y, leaving
    // "X ". In "numeric left-justified while edited", "  12" is edited as "12  ", so Del takes the
    // 1 and F9 ends without normalising.
    const EditCase cases[] = {
        {"backspace then del", "ABC ", plain, {right, backspace, del, enter}, "C   ", enter},
        {"insert drops the last", "ABCD", plain, {right, ins, 'X', enter}, "AXBC", enter},
        {"typing past the end beeps", "AB", plain, {'X', 'Y', 'Z', backspace, enter}, "X ", enter, 1},
        {"auto exit after one", "N", auto_exit, {'Y'}, "Y", enter},
        {"left at the start", "AB", plain, {left}, "AB", left},
        {"right on the last", "AB", plain, {right, right}, "AB", right},
        {"right past the end", "AB", plain, {'X', 'Y', right}, "XY", right},
        {"tab and shift-tab", "AB", plain, {tab}, "AB", right},
        {"ctrl-a is shift-tab", "AB", plain, {right, 1}, "AB", left},
        {"home twice", "ABCD", plain, {right, right, home, home}, "ABCD", home},
        {"end twice", "AB  ", plain, {end, end}, "AB  ", end},
        {"end of a full field", "ABCD", plain, {end, 'X', backspace, enter}, "ABC ", enter, 1},
        {"ctrl-y blanks all", "ABCD", plain, {right, right, 25, 'Z', enter}, "Z   ", enter},
        {"ctrl-t blanks to the end", "ABCD", plain, {right, 20, enter}, "A   ", enter},
        {"ctrl-end blanks to the end", "ABCD", plain, {right, ctrl_end, enter}, "A   ", enter},
        {"ctrl-home blanks all", "ABCD", plain, {right, right, ctrl_home, 'Z', enter}, "Z   ", enter},
        {"ctrl-g deletes, ctrl-v inserts", "ABCD", plain, {7, 22, 'X', enter}, "XBCD", enter},
        {"past the end, keys for the text beep",
         "AB",
         plain,
         {'X', 'Y', del, ins, 7, 20, 'Z', backspace, enter},
         "X ",
         enter,
         5},
        {"text field beeps at pgdn", "AB", plain, {pgdn, 200, enter}, "AB", enter, 2},
        {"upper case option", "  ", upper, {'a', enter}, "A ", enter},
        {"no upper case without it", "  ", plain, {'a', enter}, "a ", enter},
        {"ctrl keys exit", "A", plain, {23}, "A", f10},
        {"ctrl-enter is f10", "A", plain, {ctrl_enter}, "A", f10},
        {"ctrl-r is f9", "A", plain, {18}, "A", f9},
        {"ctrl-p is f2", "A", plain, {16}, "A", f2},
        {"ctrl-e is up", "A", plain, {5}, "A", up},
        {"ctrl-x is down", "A", plain, {24}, "A", down},
        {"ctrl-s at the start is left", "A", plain, {19}, "A", left},
        {"esc", "A", plain, {esc}, "A", esc},
        {"numeric right stops at a blank", "12  ", number0, {right, right, right}, "  12", right},
        {"numeric point beeps without decimals", "   ", number0, {'.', '5', enter}, "  5", enter, 1},
        {"numeric point with a decimal", "    ", number1, {'.', '5', enter}, "  .5", enter},
        {"numeric letter beeps, pgdn silent", "   ", number0, {'a', pgdn, '7', enter}, "  7", enter, 1},
        {"numeric space blanks the rest", "123", number0, {right, ' ', enter}, "  1", enter},
        {"numeric enter normalises", " 8.5", number2, {enter}, "8.50", enter},
        {"numeric f10 does not", " 8.5", number2, {f10}, "8.5 ", f10},
        {"numeric left-justified while edited", "  12", number0, {del, f9}, "2   ", f9},
    };
    // TEST_F calls SetUp only once, so it is called again here to give every case the same
    // starting state.
    for (const EditCase& c : cases) {
        SetUp();
        std::string text = c.text;
        twin->keys.assign(c.keys.begin(), c.keys.end());
        int exit_key = 0;
        try {
            // The field sits at row 5, column 10; if the queue empties before the edit ends the
            // backend throws KeysRanOut, which becomes a failure so the remaining checks still
            // report.
            exit_key = edit_field(text, 5, 10, c.options);
        } catch (const tv::KeysRanOut&) {
            ADD_FAILURE() << c.what << ": the edit wanted more keys";
        }
        EXPECT_EQ(text, c.result) << c.what;
        EXPECT_EQ(exit_key, c.exit_key) << c.what;
        EXPECT_EQ(twin->beeps, c.beeps) << c.what;
        // Leftover keys would mean the edit ended earlier than the case expects.
        EXPECT_TRUE(twin->keys.empty()) << c.what;
    }
}

// normalise_number keeps the text's width: "8.5 " with two decimals becomes "8.50", "12  " has
// room only for "12.0", a blank field becomes " .00", "7.9 " with no decimals is cut to "   7"
// rather than rounded, "-0.5" loses its leading zero as " -.5", and "060" keeps its zero.
TEST_F(FieldEditorTest, NumbersAreNormalisedAsTheFormsStoreThem) {
    const struct {
        const char* text;
        int decimals;
        const char* result;
    } cases[] = {
        {"8.5 ", 2, "8.50"}, {"12  ", 2, "12.0"}, {".5  ", 1, "  .5"}, {"    ", 2, " .00"},
        {"60 ", 0, " 60"},   {"060", 0, "060"},   {"7.9 ", 0, "   7"}, {"-0.5", 1, " -.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalise_number(c.text, c.decimals), c.result) << c.text;
}

// Records the field's cells each time the editor asks for a key.
struct PeekingBackend : HeadlessBackend {
    std::vector<std::string> seen;
    int read_key() override {
        // Columns 20 to 23 of row 3 hold the field placed at column 20, since substr counts from
        // zero; a snapshot is taken only while keys remain queued.
        if (!keys.empty()) seen.push_back(screen_row_text(3).substr(19, 4));
        return HeadlessBackend::read_key();
    }
};

TEST_F(FieldEditorTest, TheFieldShowsUnderscoresWhileEditedAndItsTextAfter) {
    // The peeking backend replaces the fixture's for this one edit and is put back before the
    // checks, because peek is a local that ends with the test.
    PeekingBackend peek;
    set_backend(&peek);
    std::string text = "AB  ";
    peek.keys = {'X', key::ins, key::enter};
    edit_field(text, 3, 20);
    set_backend(twin);
    // Before X the blanks show as underscores; X overwrites A and Ins changes no text. After Enter
    // the field is redrawn with real blanks in the menu attribute, the cursor back on its first
    // column and visible, and insert mode off again.
    EXPECT_EQ(peek.seen, (std::vector<std::string>{"AB__", "XB__", "XB__"}));
    EXPECT_EQ(screen_row_text(3).substr(19, 4), "XB  ");
    EXPECT_EQ(screen_attr(3, 20), menu);
    EXPECT_EQ(terminal_state.screen.cursor_col, 20);
    EXPECT_TRUE(terminal_state.screen.cursor_visible);
    EXPECT_FALSE(ui_state.insert_mode);
}

// A text longer than the field's columns (a path) is kept whole and
// scrolls within them, so the cursor stays in view; nothing beyond the
// columns is drawn.
TEST_F(FieldEditorTest, ALongTextScrollsWithinTheFieldsColumns) {
    // The path is padded to 100 characters, while shown_width 10 gives the field only columns 20
    // to 29.
    const std::string path = "/home/someone/a/folder/with/a/long/name/";  // 40 characters
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::string shown;  // the 10 columns at the end
        int cursor_col;
    };
    // Trace of "Left scrolls back": End puts the cursor at index 40, just past the path; eleven
    // Lefts bring it to index 29, the slash before "long", and the view scrolls so that index sits
    // in column 20, showing indices 29 to 38.
    const Case cases[] = {
        {"at the start", {}, "/home/some", 20},
        {"End goes past the text", {key::end}, "ong/name/_", 29},
        {"typing past the columns", {key::end, 'R', '.', 'P', 'R', 'N'}, "ame/R.PRN_", 29},
        {"Home comes back", {key::end, 'X', key::home}, "/home/some", 20},
        {"Left scrolls back",
         {key::end, key::left, key::left, key::left, key::left, key::left, key::left, key::left, key::left, key::left,
          key::left, key::left},
         "/long/name",
         20},
    };
    for (const Case& c : cases) {
        SetUp();
        // Row 5 is filled with dots first, so column 30 shows whether anything is drawn past the
        // field.
        set_output_position(5, 1);
        write_text(std::string(80, '.'), 0x07);
        std::string text = path;
        text.resize(100, ' ');
        twin->keys.assign(c.keys.begin(), c.keys.end());
        // These cases end without a finishing key, so running out of keys is how each one stops,
        // leaving the screen as it was mid-edit.
        try {
            edit_field(text, 5, 20, {.shown_width = 10});
        } catch (const KeysRanOut&) {}
        EXPECT_EQ(screen_row_text(5).substr(19, 10), c.shown) << c.what;
        EXPECT_EQ(terminal_state.screen.cursor_col, c.cursor_col) << c.what;
        EXPECT_EQ(screen_row_text(5).substr(29, 1), ".") << c.what;  // the column after the field
        // Scrolling never changes the text's length.
        EXPECT_EQ(text.size(), 100u) << c.what;
    }
    std::string text = path;
    text.resize(100, ' ');
    // The same typing finished with Enter: the typed name stays after the path and the field is
    // redrawn from the text's start.
    twin->keys = {key::end, 'R', '.', 'P', 'R', 'N', key::enter};
    EXPECT_EQ(edit_field(text, 5, 20, {.shown_width = 10}), key::enter);
    EXPECT_EQ(trim_blanks(text), path + "R.PRN");
    EXPECT_EQ(screen_row_text(5).substr(19, 11), "/home/some.");  // its first columns again
    EXPECT_EQ(twin->beeps, 0);
}

TEST_F(FieldEditorTest, OptionsAndInsertModeDoNotOutliveAnEdit) {
    std::string text = "12";
    // The first edit combines upper case and numeric options and switches insert mode on; the
    // second passes no options, so it must see neither.
    FieldOptions upper_number = number0;
    upper_number.upper_case = true;
    twin->keys = {key::ins, key::enter};
    edit_field(text, 1, 1, upper_number);
    EXPECT_FALSE(ui_state.insert_mode);
    text = "  ";
    twin->keys = {'a', ' ', 'b', key::enter};
    edit_field(text, 1, 1);
    EXPECT_EQ(text, "a ");  // neither upper case nor numeric: the blank is typed, b beeps
    EXPECT_EQ(twin->beeps, 1);
}

}  // namespace
}  // namespace tv
