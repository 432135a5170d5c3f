/*
 * Drives the print setup's file-and-paper screen through the setup fixture: each test sets
 * `settings`, scripts key presses as groups of keys, runs the screen, then checks the step it
 * returns, the settings it stored, the text, attributes and cursor on screen, and the beeps and
 * notes `twin` recorded. In these tests an empty step means the keys ran out with the screen still
 * open. Table-driven tests call `SetUp()` again before every case, so each case starts from fresh
 * settings and screen rather than from the previous case's result. Some tests rebuild the file or
 * font lists first, because the list boxes show what those lists held when built.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "printsetup/setup_fixture.h"
#include "printsetup/print_setup_state.h"
#include "ui/ui_state.h"

namespace {

using namespace tv::key;
using tv::settings;
using tv::SetupStep;
using tvtest::typed;

struct FileAndPaperScreen : tvtest::SetupFixture {
    std::optional<SetupStep> run_screen() { return run(tv::file_and_paper_screen); }
};

TEST_F(FileAndPaperScreen, DrawsTitleFormLabelsValuesAndLegend) {
    settings.start_page = " 3";
    settings.paper_width = "8.5 ";
    tv::draw_file_and_paper_screen();
    // The title sits at row 3, column 32, with its shadow character one row up and to the right,
    // at row 2, column 48.
    EXPECT_EQ(text_at(3, 32, 14), "PRINT ZEZOVUZI");
    EXPECT_EQ(tv::screen_attr(3, 32), tvtest::heading);
    EXPECT_EQ(char_at(2, 48), 0xDC);  // the title's shadow, black on the background
    EXPECT_EQ(tv::screen_attr(2, 48), 0x30);
    struct {
        int row;
        const char* label;
    } labels[] = {
        {7, "File to be printed: "},
        {9, "Font to be used:"},
        {11, "Start printing at page number:"},
        {13, "Double strike (Makes characters darker):  <Y>es or <N>o"},
        {15, "Paper width in inches:"},
        {17, "Paper height in inches (0 for form feed):"},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(text_at(l.row, 7, static_cast<int>(std::string(l.label).size())), l.label);
        EXPECT_EQ(tv::screen_attr(l.row, 7), tvtest::menu);
    }
    // Values are right-justified in their fields: the default font `T` takes the last of 8
    // columns, and the stored `"8.5 "` shows as `" 8.5"`.
    EXPECT_EQ(text_at(9, 66, 8), "       T");
    EXPECT_EQ(text_at(11, 72, 2), " 3");
    EXPECT_EQ(text_at(13, 73, 1), "N");
    EXPECT_EQ(text_at(15, 70, 4), " 8.5");  // blanks removed, right-justified
    EXPECT_EQ(text_at(17, 70, 4), "11.0");
    EXPECT_EQ(text_at(25, 38, 38), "<F10>Next Screen  <Esc>Previous Screen");
    EXPECT_EQ(tv::screen_attr(25, 38), tvtest::background);      // the keys plain in colour,
    EXPECT_EQ(tv::screen_attr(25, 43), tvtest::background | 8);  // the words bright
    EXPECT_EQ(tv::screen_attr(6, 5), tvtest::menu);
    EXPECT_EQ(tv::screen_attr(1, 1), tvtest::background);
}

TEST_F(FileAndPaperScreen, MonochromeTitleAndLegend) {
    settings.mono = true;
    // The screen takes its attributes from `ui_state.colours`, so they are rebuilt from the
    // settings after `mono` is set. In monochrome the title gains two blanks on each side (18
    // columns from column 30) and the legend's brightness is swapped: the keys bright, the words
    // plain.
    tv::ui_state.colours = tv::ui_colours_of(tv::settings);
    tv::draw_file_and_paper_screen();
    EXPECT_EQ(text_at(3, 30, 18), "  PRINT ZEZOVUZI  ");
    EXPECT_EQ(tv::screen_attr(3, 30), tvtest::background);
    EXPECT_EQ(tv::screen_attr(25, 38), tvtest::background | 8);
    EXPECT_EQ(tv::screen_attr(25, 43), tvtest::background);
}

// Leaving with Esc alone still fills an empty font name, with the first listed font `T`, and shows
// it.
TEST_F(FileAndPaperScreen, AnEmptyFontNameTakesTheFirstFont) {
    settings.default_font.clear();
    script({{esc}});
    EXPECT_EQ(run_screen(), SetupStep::main_menu);
    EXPECT_EQ(settings.default_font, "T");
    EXPECT_EQ(text_at(9, 66, 8), "       T");
}

// Where each key that ends a field leads: the field edited next (its
// cursor), or off the screen.
TEST_F(FileAndPaperScreen, KeysLeadFromFieldToField) {
    // Each Enter moves one field on from the file field, so n Enters reach the nth field below it.
    const std::vector<int> to_font = {enter};
    const std::vector<int> to_start = {enter, enter};
    const std::vector<int> to_double = {enter, enter, enter};
    const std::vector<int> to_width = {enter, enter, enter, enter};
    const std::vector<int> to_height = {enter, enter, enter, enter, enter};
    // The cursor's {row, column} at the start of each field, which `cursor_at()` is compared with.
    const std::pair<int, int> file{7, 27}, font{9, 66}, start{11, 72}, strike{13, 73}, width{15, 70}, height{17, 70};
    struct Case {
        const char* what;
        std::vector<int> before;
        std::vector<int> keys;
        std::pair<int, int> field;  // {0, 0}: left the screen
        // Empty when the keys run out with the screen still open; the case then checks the cursor
        // instead.
        std::optional<SetupStep> step;
    } cases[] = {
        {"file, enter", {}, {enter}, font, {}},
        {"file, tab", {}, {tab}, font, {}},
        {"file, left", {}, {left}, height, {}},
        {"file, shift-tab", {}, {shift_tab}, height, {}},
        {"file, end", {}, {end, end}, height, {}},
        {"file, home", {}, {home}, file, {}},
        {"file, f10", {}, {f10}, {0, 0}, SetupStep::magnification},
        {"file, esc", {}, {esc}, {0, 0}, SetupStep::main_menu},
        {"font, enter", to_font, {enter}, start, {}},
        {"font, up on the first", to_font, {up}, file, {}},
        {"font, left", to_font, {left}, file, {}},
        {"font, home", to_font, {home}, file, {}},
        {"font, end", to_font, {end, end}, height, {}},
        {"font, f10", to_font, {f10}, {0, 0}, SetupStep::magnification},
        {"font, esc", to_font, {esc}, {0, 0}, SetupStep::main_menu},
        {"start, up", to_start, {up}, font, {}},
        {"start, down", to_start, {down}, strike, {}},
        {"start, home", to_start, {home}, file, {}},
        {"start, f10", to_start, {f10}, {0, 0}, SetupStep::magnification},
        {"double, up", to_double, {up}, start, {}},
        {"double, enter", to_double, {enter}, width, {}},
        {"double, home", to_double, {home}, file, {}},
        {"double, esc", to_double, {esc}, {0, 0}, SetupStep::main_menu},
        {"width, up", to_width, {up}, strike, {}},
        {"width, enter", to_width, {enter}, height, {}},
        {"height, up", to_height, {up}, width, {}},
        {"height, home", to_height, {home}, file, {}},
        {"height, end", to_height, {end, end}, height, {}},
        {"height, enter", to_height, {enter}, {0, 0}, SetupStep::magnification},
        {"height, f1", to_height, {f1}, {0, 0}, SetupStep::magnification},
        {"height, esc", to_height, {esc}, {0, 0}, SetupStep::main_menu},
    };
    for (const Case& c : cases) {
        // Fresh fixture per case, so the keys of one case don't start where the last case ended.
        // No key in any case may beep: every move is a valid one, including Left and Shift-Tab
        // wrapping from the file field to the height field.
        SetUp();
        script({c.before, c.keys});
        const auto step = run_screen();
        EXPECT_EQ(step, c.step) << c.what;
        if (!c.step) {
            EXPECT_EQ(cursor_at(), c.field) << c.what;
        }
        EXPECT_EQ(twin->beeps, 0) << c.what;
    }
}

// What a field stores for what is typed into it, and how it looks after.
TEST_F(FileAndPaperScreen, ValueFieldsStoreClampOrRefuse) {
    const std::vector<int> to_start = {enter, enter};
    const std::vector<int> to_double = {enter, enter, enter};
    const std::vector<int> to_width = {enter, enter, enter, enter};
    const std::vector<int> to_height = {enter, enter, enter, enter, enter};
    struct Case {
        const char* what;
        std::vector<int> keys;
        // A pointer to the `Settings` member under test, so one loop can check any of the string
        // fields.
        std::string tv::Settings::*setting;
        std::string stored;
        int row, col;
        std::string shown;
        int beeps;
    } cases[] = {
        {"page 0 stores 1 but shows 0", {ctrl_y, '0', enter}, &tv::Settings::start_page, " 1", 11, 72, " 0", 0},
        {"empty page stores 1", {' ', enter}, &tv::Settings::start_page, " 1", 11, 72, "  ", 0},
        {"page 12", {ctrl_y, '1', '2', enter}, &tv::Settings::start_page, "12", 11, 72, "12", 0},
        {"double strike Y at once", {'y'}, &tv::Settings::double_strike, "Y", 13, 73, "Y", 0},
        {"double strike X refused", {'X'}, &tv::Settings::double_strike, "N", 13, 73, "X", 1},
        {"double strike blank refused", {' '}, &tv::Settings::double_strike, "N", 13, 73, "_", 1},
        {"width 2.5 becomes 3", {ctrl_y, '2', '.', '5', enter}, &tv::Settings::paper_width, "3   ", 15, 70, "   3", 0},
        {"width 16 becomes 15", {ctrl_y, '1', '6', enter}, &tv::Settings::paper_width, "15  ", 15, 70, "  15", 0},
        {"width 8.5 with f10 unnormalised",
         {ctrl_y, '8', '.', '5', f10},
         &tv::Settings::paper_width,
         "8.5 ",
         15,
         70,
         " 8.5",
         0},
        {"width 12", {ctrl_y, '1', '2', enter}, &tv::Settings::paper_width, "12.0", 15, 70, "12.0", 0},
        {"height 25 becomes 20", {ctrl_y, '2', '5', enter}, &tv::Settings::paper_height, "20  ", 17, 70, "  20", 0},
        {"height 0 taken", {ctrl_y, '0', enter}, &tv::Settings::paper_height, "0.00", 17, 70, "0.00", 0},
        {"esc stores nothing", {'5', esc}, &tv::Settings::start_page, " 1", 11, 72, " 5", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The keys that reach the field are chosen from the member pointer. For example
        // `paper_width` takes four Enters, landing on the width field before the case's own keys
        // are typed.
        const std::vector<int>& to = c.setting == &tv::Settings::start_page      ? to_start
                                     : c.setting == &tv::Settings::double_strike ? to_double
                                     : c.setting == &tv::Settings::paper_width   ? to_width
                                                                                 : to_height;
        script({to, c.keys});
        run_screen();
        // Stored and shown values can differ. Page `0` is stored as `" 1"` but still shows `" 0"`.
        // Width `2.5` is clamped to `"3   "`, left-justified when stored and right-justified on
        // screen. F10 leaves `"8.5 "` without the `"12.0"`-style formatting that Enter gives. Esc
        // keeps the default `" 1"` although `" 5"` is shown.
        EXPECT_EQ(settings.*c.setting, c.stored) << c.what;
        EXPECT_EQ(text_at(c.row, c.col, static_cast<int>(c.shown.size())), c.shown) << c.what;
        // The double-strike field acts on a single key: `y` is stored at once as `"Y"`, while `X`
        // or a blank beeps once and leaves `"N"`.
        EXPECT_EQ(twin->beeps, c.beeps) << c.what;
    }
}

TEST_F(FileAndPaperScreen, FileFieldOffersTheListAndStepsThroughIt) {
    script({});
    run_screen();
    // The file field shows the default name left-justified and padded with underscores. The list
    // box beside it marks the current entry in the cursor colour and the next in the message
    // colour.
    EXPECT_EQ(text_at(7, 27, 10), "./R.PRN___");
    EXPECT_EQ(text_at(10, 60, 5), "R.PRN");  // the list box beside it
    EXPECT_EQ(tv::screen_attr(10, 60), tvtest::cursor);
    EXPECT_EQ(text_at(11, 60, 5), "S.PRN");
    EXPECT_EQ(tv::screen_attr(11, 60), tvtest::message);

    // Down then Enter takes the second entry. After that the field shows the name at the right end
    // of its 47 columns, the box is cleared, and the cursor moves on to the font field.
    SetUp();
    script({{down, enter}});
    run_screen();
    EXPECT_EQ(settings.print_file, "./S.PRN");
    EXPECT_EQ(text_at(7, 27, 47), std::string(40, ' ') + "./S.PRN");
    EXPECT_EQ(tv::screen_attr(7, 73), tvtest::menu);
    EXPECT_EQ(text_at(11, 60, 5), "     ");  // the box is gone
    EXPECT_EQ(cursor_at(), std::make_pair(9, 66));
}

TEST_F(FileAndPaperScreen, TypedNamesResolveWithoutRegardToCase) {
    // The file on disk is lower case. The typed upper-case name is accepted without a beep and
    // stored exactly as typed.
    tvtest::write_file("report.prn", "X\r\n");
    script({{ctrl_y}, typed("REPORT.PRN"), {enter}});
    run_screen();
    EXPECT_EQ(settings.print_file, "REPORT.PRN");
    EXPECT_EQ(twin->beeps, 0);
}

// Files whose names the screen would show alike are all listed, told
// apart, and each one chosen, from the list or typed exactly, is the one
// kept; a name that matches several only without regard to case is none.
TEST_F(FileAndPaperScreen, FilesNamedAlikeAreEachChosenByTheirOwnName) {
    // These three names sort in the list as `ZETA.PRN`, `zeta.prn` and the long-s name. The long-s
    // name is shown as `S.PRN~2` after `S.PRN`, so the number of Downs picks each one.
    tvtest::write_file("zeta.prn", "LOWER\r\n");
    tvtest::write_file("ZETA.PRN", "UPPER\r\n");
    tvtest::write_file("\xC5\xBF.PRN", "LONG S\r\n");  // ſ.PRN, shown beside S.PRN
    const struct {
        std::vector<int> keys;
        const char* chosen;
    } cases[] = {
        {{down}, "./S.PRN"},
        {{down, down}, "./\xC5\xBF.PRN"},
        {{down, down, down}, "./ZETA.PRN"},
        {{down, down, down, down}, "./zeta.prn"},
        {typed("zeta.prn"), "zeta.prn"},
        {typed("./zeta.prn"), "./zeta.prn"},
        {typed("ZETA.PRN"), "ZETA.PRN"},
        {typed("./S.PRN~2"), "./\xC5\xBF.PRN"},
    };
    for (const auto& c : cases) {
        SetUp();
        tv::build_print_file_list();
        // Cases chosen from the list need no first keys. Typed cases start with Ctrl-Y before the
        // name, and every case ends with Enter. Typing the shown name `./S.PRN~2` selects the
        // long-s file.
        script({c.keys.front() == down ? std::vector<int>{} : std::vector<int>{ctrl_y}, c.keys, {enter}});
        run_screen();
        EXPECT_EQ(settings.print_file, c.chosen);
        EXPECT_EQ(twin->beeps, 0) << c.chosen;
    }
    SetUp();
    tv::build_print_file_list();
    // Stops on the third entry to check the list's order and the name the field shows while that
    // entry is current.
    script({{}, {down, down}});
    run_screen();
    EXPECT_EQ(text_at(10, 60, 7), "R.PRN  ");
    EXPECT_EQ(text_at(11, 60, 7), "S.PRN  ");
    EXPECT_EQ(text_at(12, 60, 7), "S.PRN~2");
    EXPECT_EQ(text_at(13, 60, 8), "ZETA.PRN");
    EXPECT_EQ(text_at(14, 60, 8), "zeta.prn");
    EXPECT_EQ(text_at(7, 27, 9), "./S.PRN~2");

    SetUp();
    tv::build_print_file_list();
    // `Zeta.prn` matches two files only when case is ignored, so it is refused with one beep and a
    // note, and no file name is stored.
    script({{ctrl_y}, typed("Zeta.prn"), {enter}});
    run_screen();
    EXPECT_EQ(twin->beeps, 1);  // neither file, and said why
    EXPECT_EQ(twin->notes.back(), "Zeta.prn matches several files: type its letter case exactly. Press a key.");
    EXPECT_EQ(settings.print_file, "");
}

TEST_F(FileAndPaperScreen, NamesThatCannotBePrintedAreRefusedWithAMessage) {
    std::filesystem::create_directory("FOLDER.PRN");
    // `mkfifo` is POSIX; the FIFO and the folder exist so that the screen meets names that are not
    // regular files.
    ASSERT_EQ(::mkfifo("PIPE.PRN", 0644), 0);
    struct Case {
        const char* what;
        std::string name;
        std::string message;
    } cases[] = {
        {"missing", "NOPE.PRN", "Can't find the file. Press a key, then correct the file name."},
        {"a folder", "FOLDER.PRN", "FOLDER.PRN is a folder, not a file: name a file in it. Press a key."},
        {"a device", "/dev/null", "/dev/null is a device, not a file: copy it to a file first. Press a key."},
        {"a FIFO", "PIPE.PRN", "PIPE.PRN is a FIFO, not a file: copy it to a file first. Press a key."},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.message.size());
        // Centres the message plus one column on each side in 80 columns, counting from 1. For
        // "Can't find the file. Press a key, then correct the file name.", n is 61, so the column
        // is (80 − 63) / 2 + 1 = 9.
        const int message_col = (80 - (n + 2)) / 2 + 1;
        SetUp();
        settings.print_file = "./R.PRN";
        script({{ctrl_y}, typed(c.name), {enter}});
        run_screen();
        EXPECT_EQ(text_at(12, message_col, n), c.message) << c.what;
        EXPECT_EQ(twin->beeps, 1) << c.what;

        // The same name again, now with a key after the message: the message is gone, and the
        // cursor is back at the file field with the earlier name both shown and stored.
        SetUp();
        settings.print_file = "./R.PRN";
        script({{ctrl_y}, typed(c.name), {enter, ' '}});  // a key after the message
        run_screen();
        EXPECT_NE(text_at(12, message_col, n), c.message) << c.what;
        EXPECT_EQ(text_at(7, 27, 10), "./R.PRN___") << c.what;  // the name as before
        EXPECT_EQ(cursor_at(), std::make_pair(7, 27)) << c.what;
        EXPECT_EQ(settings.print_file, "./R.PRN") << c.what;
    }
}

TEST_F(FileAndPaperScreen, FontFieldAcceptsOnlyListedFontsAndReadsTheirDimensions) {
    // An unknown font beeps and leaves the cursor on the font field. The typed name is kept in
    // upper case, left-justified with underscores, and the font list box stays open.
    script({{enter, ctrl_y}, typed("nope"), {enter}});
    run_screen();
    EXPECT_EQ(twin->beeps, 1);
    EXPECT_EQ(cursor_at(), std::make_pair(9, 66));
    EXPECT_EQ(text_at(9, 66, 8), "NOPE____");   // kept for correction
    EXPECT_EQ(text_at(13, 64, 8), "WIDE    ");  // the box is still there
    EXPECT_EQ(settings.default_font, "T");

    SetUp();
    // The same mistake, then a listed font: still only one beep. `WIDE` is stored and its
    // dimensions are read from the font. The name is right-justified, the box closes, and the
    // cursor moves on to the start page.
    script({{enter, ctrl_y}, typed("nope"), {enter, ctrl_y}, typed("wide"), {enter}});
    run_screen();
    EXPECT_EQ(twin->beeps, 1);
    EXPECT_EQ(settings.default_font, "WIDE");
    EXPECT_EQ(tv::ui_state.font_list.current, 2);
    EXPECT_EQ(tv::print_setup_state.font_dims.cap_height, 16);
    EXPECT_EQ(tv::print_setup_state.font_dims.spacing, 2);
    EXPECT_EQ(text_at(9, 66, 8), "    WIDE");
    EXPECT_EQ(text_at(13, 64, 8), std::string(8, ' '));  // the box is gone
    EXPECT_EQ(cursor_at(), std::make_pair(11, 72));
}

TEST_F(FileAndPaperScreen, TheFirstScreenReadsTheChosenFontsDimensions) {
    // The chosen font's dimensions are read when the screen starts, not only when the font field
    // changes. Esc alone gives `WIDE`'s cap height of 16. The lists are rebuilt after the font is
    // set.
    settings.default_font = "WIDE";
    build_lists();
    script({{esc}});
    run_screen();
    EXPECT_EQ(tv::print_setup_state.font_dims.cap_height, 16);
}

TEST_F(FileAndPaperScreen, UpOnTheFirstFontChoosesItAndGoesToTheFile) {
    settings.default_font = "WIDE";
    build_lists();
    // The first Up moves the list from `WIDE` to `T`. The second, on the first entry, chooses `T`,
    // loads its dimensions (cap height 12) and moves to the file field.
    script({{enter, up, up}});
    run_screen();
    EXPECT_EQ(settings.default_font, "T");
    EXPECT_EQ(tv::print_setup_state.font_dims.cap_height, 12);
    EXPECT_EQ(cursor_at(), std::make_pair(7, 27));
}

TEST_F(FileAndPaperScreen, OnlyAChangedFontEmptiesTheLetterCache) {
    // Puts a letter of font `T` in the letter cache by opening the font, computing the job
    // geometry, passing one character and closing the font.
    auto fill_cache = [] {
        tv::open_letters(tv::font_path("T"), *tv::read_font_dimensions("T"));
        tv::compute_job_geometry();
        tv::pass_strings('A');
        tv::close_font();
    };
    fill_cache();
    // Enter, Enter leaves `T` unchanged, so the cache survives. Below, Down picks `WIDE`, and that
    // change empties the cache.
    script({{enter, enter}});
    run_screen();
    EXPECT_FALSE(tv::letter_cache_empty());

    SetUp();
    fill_cache();
    script({{enter, down, enter}});
    run_screen();
    EXPECT_EQ(settings.default_font, "WIDE");
    EXPECT_TRUE(tv::letter_cache_empty());
}

// A data folder whose path is longer than the file field's 47 columns:
// the file picked from the list opens, and its whole name is kept, in its
// own letter case.
TEST_F(FileAndPaperScreen, APrintFileInALongFolderOpens) {
    // Two long folder names, so that the data folder's path alone nears the field's width.
    const std::filesystem::path folder =
        dir.path / "a-folder-with-a-name-long-enough" / "to-fill-the-file-field-by-itself";
    std::filesystem::create_directories(folder);
    tvtest::write_file(folder / "Deep.prn", "TEXT\r\n");
    settings.data_directory = folder.string();
    build_lists();
    // The folder path plus the 8 characters of `Deep.prn` must be wider than the 47-column field.
    // The field then shows only the last 47 columns of the upper-cased name, while `print_file`
    // keeps its own case.
    ASSERT_GT(settings.data_directory.size() + 8, 47u);
    script({{enter}});
    run(tv::file_and_paper_screen);
    EXPECT_EQ(twin->beeps, 0);
    EXPECT_EQ(settings.print_file, settings.data_directory + "Deep.prn");
    const std::string shown = settings.data_directory + "DEEP.PRN";
    EXPECT_EQ(text_at(7, 27, 47), shown.substr(shown.size() - 47));
    EXPECT_EQ(cursor_at(), (std::pair<int, int>{9, 66}));
}

// A font file made since the lists were built opens when its name is typed.
TEST_F(FileAndPaperScreen, AFontMadeSinceTheListWasBuiltOpens) {
    // The font is written after the fixture built its lists. Typing its name must still find it,
    // read cap height 16, and move on without a beep.
    tvtest::write_font("LATE.FNT", 16, 2, 4);
    script({{enter, ctrl_y}, typed("late"), {enter}});
    run(tv::file_and_paper_screen);
    EXPECT_EQ(twin->beeps, 0);
    EXPECT_EQ(settings.default_font, "LATE");
    EXPECT_EQ(tv::print_setup_state.font_dims.cap_height, 16);
    EXPECT_EQ(cursor_at(), (std::pair<int, int>{11, 72}));
}

// A damaged font in the list is named in a message, and the font field is
// edited again; no program error.
TEST_F(FileAndPaperScreen, ADamagedFontIsNamedAndTheFieldEditedAgain) {
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"too short", "12", " The font file BAD.FNT is damaged: it is too short. Press a key. "},
        {"impossible", "9999   5   1   8   3",
         " The font file BAD.FNT is damaged: its letter sizes are wrong. Press a key. "},
    };
    for (const auto& c : cases) {
        SetUp();
        tvtest::write_file("BAD.FNT", c.bytes);
        build_lists();
        script({{enter, up, enter}});  // BAD, T, WIDE: Up from T to BAD
        EXPECT_FALSE(run(tv::file_and_paper_screen)) << c.what;
        bool shown = false;
        // Every row is searched, because the message's place on the screen is not checked.
        for (int row = 1; row <= 25; ++row)
            shown = shown || tv::screen_row_text(row).find(c.message) != std::string::npos;
        EXPECT_TRUE(shown) << c.what;
        // With the message still up, the screen has not left, and the font stays `T`.
        EXPECT_EQ(settings.default_font, "T") << c.what;

        SetUp();
        tvtest::write_file("BAD.FNT", c.bytes);
        build_lists();
        // The key after the message returns to the font field. The field shows `BAD` padded for
        // editing, and the damage has cost exactly one beep.
        script({{enter, up, enter, 'x'}});  // the message's key: the font field again
        EXPECT_FALSE(run(tv::file_and_paper_screen)) << c.what;
        EXPECT_EQ(cursor_at(), (std::pair<int, int>{9, 66})) << c.what;
        EXPECT_EQ(text_at(9, 66, 8), "BAD_____") << c.what;
        EXPECT_EQ(twin->beeps, 1) << c.what;
    }
}

}  // namespace
