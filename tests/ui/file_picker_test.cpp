/*
 * Checks how the font and print-file lists are built from files on disk, how a list box draws
 * them, and how edit_with_list steps through a list while filling a path field. Files are created
 * by relative name in the fixture's temporary folder, where the builders find them; fonts also
 * come from the installed-fonts folder inside it. The builders fill ui_state lists whose current
 * and first_visible count from 1, show_list_box draws one over an area that restore_area puts
 * back, and file_name_from_screen maps a typed screen name back to its file.
 */
#include "ui/file_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/directory.h"
#include "support/environment_guard.h"
#include "support/installed_fonts.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/ui_state.h"
#include "ui/windows.h"

namespace tv {
namespace {

constexpr std::uint8_t message = 0x4F;
constexpr std::uint8_t cursor = 0x2E;

// Members are built in declaration order, so dir exists before installed is made inside its path.
struct FilePickerTest : ::testing::Test {
    tvtest::TempDir dir;
    tvtest::InstalledFonts installed{dir.path};
    HeadlessBackend* twin = nullptr;
    // The lists read these settings, so default font, print file and data folder are reset here; a
    // value left by one test would otherwise change the next.
    void SetUp() override {
        twin = &use_headless();
        settings.slow = settings.snow = settings.mono = false;
        settings.colours.message = message;
        settings.colours.cursor = cursor;
        settings.colours.menu = 0x17;
        settings.colours.background = 0x30;
        ui_state.colours = ui_colours_of(settings);
        settings.default_font = "NORMAL";
        settings.print_file.clear();
        settings.data_directory.clear();
    }
    // Only a file's name matters to the lists, so one byte of content is enough.
    static void touch(const std::filesystem::path& p) { tvtest::write_file(p, "x"); }
};

// Names lose their extension and are padded to eight characters. NORMAL is the default and the
// third name, so current is 3; all three fit in the box, so first_visible stays 1. A default with
// no file makes the first entry current.
TEST_F(FilePickerTest, FontsAreSortedPaddedAndTheDefaultIsCurrent) {
    for (const char* n : {"B.FNT", "A.FNT", "NORMAL.FNT"}) touch(n);
    build_font_list(5);
    EXPECT_EQ(ui_state.font_list.names, (std::vector<std::string>{"A       ", "B       ", "NORMAL  "}));
    EXPECT_EQ(ui_state.font_list.current, 3);
    EXPECT_EQ(ui_state.font_list.first_visible, 1);

    settings.default_font = "MISSING";
    build_font_list(5);
    EXPECT_EQ(ui_state.font_list.current, 1);
}

// Only lower.fnt and MiXed.Fnt pass: a name over eight characters, a second point, a longer
// extension and a folder named like a font are refused, while the extension's letter case is not
// checked and the name is upper-cased.
TEST_F(FilePickerTest, WhatCountsAsAFont) {
    for (const char* n : {"lower.fnt", "TOOLONGNAME.FNT", "TWO.DOT.FNT", "NOT.FNTX", "MiXed.Fnt"}) touch(n);
    std::filesystem::create_directory("FOLDER.FNT");
    build_font_list(5);
    EXPECT_EQ(ui_state.font_list.names, (std::vector<std::string>{"LOWER   ", "MIXED   "}));
}

// NORMAL exists in both places but is listed once; BIG comes only from the installed folder.
TEST_F(FilePickerTest, InstalledFontsJoinTheFolderOnesWhichHideThem) {
    touch("NORMAL.FNT");
    touch(installed.path / "NORMAL.FNT");
    touch(installed.path / "BIG.FNT");
    build_font_list(5);
    EXPECT_EQ(ui_state.font_list.names, (std::vector<std::string>{"BIG     ", "NORMAL  "}));

    std::filesystem::remove("NORMAL.FNT");
    build_font_list(5);
    EXPECT_EQ(ui_state.font_list.names.size(), 2u);  // a folder with no font still lists the installed ones
}

// Every matching file is listed, in order of its name whatever the
// folder's own order; print files whose names are long or hold points too.
TEST_F(FilePickerTest, EveryMatchingFileIsListedInOrder) {
    // Files are made from P59 down to P00, the reverse of the expected order; the added zero keeps
    // every stem three characters long. Sorting ignores letter case: "a-long-report-name.prn"
    // comes before "P00.PRN" though a lower-case byte is greater, names keeps each file's own case
    // and shown holds the upper-cased form. Font names are the same stems padded to eight.
    std::vector<std::string> expected;
    for (int i = 59; i >= 0; --i) {
        const std::string n = std::string(i < 10 ? "P0" : "P") + std::to_string(i);
        touch(n + ".PRN");
        touch(n + ".FNT");
    }
    for (int i = 0; i < 60; ++i) expected.push_back(std::string(i < 10 ? "P0" : "P") + std::to_string(i));
    touch("a-long-report-name.prn");
    touch("two.dots.PRN");
    build_print_file_list();
    build_font_list(5);
    std::vector<std::string> prn, shown, fnt;
    for (const std::string& n : expected) {
        prn.push_back(n + ".PRN");
        fnt.push_back(n + "     ");
    }
    shown = prn;
    prn.insert(prn.begin(), "a-long-report-name.prn");
    prn.push_back("two.dots.PRN");
    shown.insert(shown.begin(), "A-LONG-REPORT-NAME.PRN");
    shown.push_back("TWO.DOTS.PRN");
    EXPECT_EQ(ui_state.print_file_list.names, prn);
    EXPECT_EQ(ui_state.print_file_list.shown, shown);
    EXPECT_EQ(ui_state.font_list.names, fnt);
}

// A file name in UTF-8 is shown in code page 437, its letters as capitals
// where the code page has them, "?" for what it lacks; picking it opens it.
TEST_F(FilePickerTest, NamesInUtf8AreShownInTheScreensLetters) {
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"\xC3\xA9mile.PRN", "\x90MILE.PRN"},  // émile: É
        {"\xC3\xA2ge.PRN", "\x83GE.PRN"},      // âge: â, code page 437 has no Â
        {"\xC3\xB1"
         "and\xC3\xBA.PRN",
         "\xA5"
         "AND\xA3.PRN"},  // ñandú: Ñ, ú
        {"\xE2\x98\x83"
         "d\xC3\xB3.PRN",
         "?D\xA2.PRN"},               // ☃dó: no Ó
        {"bad\xE9.PRN", "BAD?.PRN"},  // not UTF-8
    };
    // Each name gets its own empty data folder, so the list holds that one file and both its row
    // 10 entry and the pick by Down and Enter can be checked; restore_area removes the box before
    // the next case.
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir.path / "names");
        std::filesystem::create_directory(dir.path / "names");
        touch(dir.path / "names" / c.file);
        settings.data_directory = (dir.path / "names").string();
        settings.print_file.clear();
        build_print_file_list();
        show_list_box(ui_state.print_file_list, print_file_box);
        EXPECT_EQ(screen_row_text(10).substr(59, std::string(c.shown).size()), c.shown) << c.file;
        std::string field(longest_path, ' ');
        twin->keys = {key::down, key::enter};
        // The field receives the folder's screen form followed by the entry's shown name, and
        // file_name_from_screen must turn that back into the folder and the file's real bytes.
        edit_with_list(field, 7, 27, ui_state.print_file_list, print_file_box, settings.data_directory, false, 47);
        const std::string typed = trim_blanks(field);
        EXPECT_EQ(typed, screen_text(settings.data_directory) + c.shown) << c.file;
        EXPECT_EQ(file_name_from_screen(typed), settings.data_directory + c.file) << c.file;
        restore_area();
    }
    // Typed with its letters in either case, the name is found.
    touch("\xC3\xA9t\xC3\xA9.PRN");
    EXPECT_EQ(file_name_from_screen("./\x82T\x90.prn"), "./\xC3\xA9t\xC3\xA9.PRN");
    EXPECT_EQ(file_name_from_screen("./\x90T\x90.PRN"), "./\xC3\xA9t\xC3\xA9.PRN");
}

// Installed fonts carry a sign beside their name in the box; the folder's
// own fonts, and an installed one the folder hides, do not.
TEST_F(FilePickerTest, InstalledFontsAreMarked) {
    touch("NORMAL.FNT");
    touch(installed.path / "NORMAL.FNT");
    touch(installed.path / "BIG.FNT");
    settings.default_font = "BIG";
    build_font_list(5);
    // The flags follow list order: BIG comes from the installed folder, NORMAL from the working
    // folder, whose copy hides the installed one.
    EXPECT_EQ(ui_state.font_list.installed, (std::vector<bool>{true, false}));
    show_list_box(ui_state.font_list, font_box);
    // The box's rows start at row 12 and its names at column 64; the sign takes the ninth column,
    // after the eight-character name.
    EXPECT_EQ(screen_row_text(12).substr(63, 9), "BIG     *");
    EXPECT_EQ(screen_row_text(13).substr(63, 9), "NORMAL   ");
}

// Examples: empty or blank becomes "./"; "REPORTS", holding no separator, gets a backslash;
// "data/reports" gets a slash; a folder already ending in a separator is kept as given.
TEST_F(FilePickerTest, ABlankDataFolderBecomesTheCurrentOneWithASeparator) {
    const struct {
        const char* given;
        const char* completed;
    } cases[] = {{"", "./"},
                 {"   ", "./"},
                 {"REPORTS", "REPORTS\\"},
                 {"data/reports", "data/reports/"},
                 {"C:\\WORK\\", "C:\\WORK\\"},
                 {"/tmp/", "/tmp/"}};
    for (const auto& c : cases) {
        settings.data_directory = c.given;
        build_print_file_list();
        EXPECT_EQ(settings.data_directory, c.completed) << c.given;
    }
}

// The REPORTS setting reaches the folder made as "reports", and TOP.PRN outside it is left out.
// Q3.PRN matches q3.prn regardless of case, the second entry, so current is 2.
TEST_F(FilePickerTest, PrintFilesComeFromTheDataFolder) {
    std::filesystem::create_directory("reports");
    for (const char* n : {"reports/q3.prn", "reports/Q1.PRN", "TOP.PRN"}) touch(n);
    settings.data_directory = "REPORTS";
    settings.print_file = "Q3.PRN";
    build_print_file_list();
    EXPECT_EQ(ui_state.print_file_list.names, (std::vector<std::string>{"Q1.PRN", "q3.prn"}));
    EXPECT_EQ(ui_state.print_file_list.current, 2);
}

// Names that differ only in letter case, or that the screen would show
// alike, are all listed, each shown apart from the others, and each
// shown name leads back to its own file.
TEST_F(FilePickerTest, NamesShownAlikeAreAllListedAndToldApart) {
    // Worked cases: ZETA.PRN and zeta.prn would both show upper-cased alike, so each is shown in
    // its own case; in the second case the other name shows as S like S.PRN, and since case cannot
    // separate them it becomes "S.PRN~2". A name with no clash, like alone.prn, is upper-cased as
    // usual.
    const struct {
        std::vector<std::string> files;  // as the list holds them
        std::vector<std::string> shown;
    } cases[] = {
        {{"ZETA.PRN", "zeta.prn"}, {"ZETA.PRN", "zeta.prn"}},
        {{"S.PRN", "\xC5\xBF.PRN"}, {"S.PRN", "S.PRN~2"}},  // ſ shows as S
        {{"Q.PRN", "q.PRN", "q.prn"}, {"Q.PRN", "q.PRN", "q.prn"}},
        {{"S.PRN", "s.prn", "\xC5\xBF.PRN"}, {"S.PRN", "s.prn", "S.PRN~2"}},
        {{"alone.prn", "\xC3\xA9.prn", "\xC3\x89.prn"}, {"ALONE.PRN", "\x82.prn", "\x90.prn"}},  // é, É
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir.path / "alike");
        std::filesystem::create_directory(dir.path / "alike");
        for (const std::string& f : c.files) touch(dir.path / "alike" / f);
        settings.data_directory = (dir.path / "alike").string();
        build_print_file_list();
        // Folder order is not fixed, so both lists are sorted before the names are compared;
        // names_told_apart is given the files in the case's own order.
        std::vector<std::string> sorted = c.files;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> listed = ui_state.print_file_list.names;
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, sorted) << c.files[0];
        EXPECT_EQ(names_told_apart(c.files), c.shown) << c.files[0];
        for (std::size_t i = 0; i < ui_state.print_file_list.names.size(); ++i) {
            const std::string shown = ui_state.print_file_list.shown[i];
            // entry_shown_as gives the 1-based entry for a shown name, so every shown name must
            // lead back to its own position.
            EXPECT_EQ(entry_shown_as(ui_state.print_file_list, shown), static_cast<int>(i) + 1) << shown;
        }
    }
}

// F12 is entry 12 of 20; first_visible 8 puts entries 8 to 12 on the five rows with the default on
// the last. Its row 16 takes the cursor attribute, the row above the message attribute, and row 17
// holds the select legend.
TEST_F(FilePickerTest, TwentyFontsShowTheDefaultOnTheBoxLastRow) {
    for (int i = 1; i <= 20; ++i) touch("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".FNT");
    settings.default_font = "F12";
    build_font_list(5);
    EXPECT_EQ(ui_state.font_list.first_visible, 8);
    show_list_box(ui_state.font_list, font_box);
    const char* shown[] = {"F08     ", "F09     ", "F10     ", "F11     ", "F12     "};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(screen_row_text(12 + i).substr(63, 8), shown[i]);
    EXPECT_EQ(screen_attr(16, 64), cursor);
    EXPECT_EQ(screen_attr(15, 64), message);
    EXPECT_EQ(screen_row_text(17).substr(61, 12), "<\x18>select<\x19>");
}

// The screen is filled with dots first. The box's top row 9 is blank, A.PRN to C.PRN fill rows 10
// to 12 and the legend row 13; the shadow's bottom lies on row 14, one column right, and row 15 is
// untouched. After restore_area rows 9 to 15 are dots again, so the save covered box and shadow.
TEST_F(FilePickerTest, ThreeFilesMakeABoxOfFiveRowsAndTheSaveCoversSix) {
    for (const char* n : {"A.PRN", "B.PRN", "C.PRN"}) touch(n);
    build_print_file_list();
    for (int r = 1; r <= 25; ++r) {
        set_output_position(r, 1);
        write_text(std::string(80, '.'), 0x07);
    }
    show_list_box(ui_state.print_file_list, print_file_box);
    EXPECT_EQ(screen_row_text(9).substr(57, 16), std::string(16, ' '));
    EXPECT_EQ(screen_row_text(10).substr(59, 12), "A.PRN       ");
    EXPECT_EQ(screen_row_text(13).substr(59, 12), "<\x18>select<\x19>");
    EXPECT_EQ(screen_row_text(14).substr(58, 16), std::string(16, '\xDF'));  // the shadow's bottom
    EXPECT_EQ(screen_row_text(15).substr(57, 17), std::string(17, '.'));
    restore_area();
    for (int r = 9; r <= 15; ++r) EXPECT_EQ(screen_row_text(r), std::string(80, '.')) << r;
}

// The data folder becomes "./" when the list is built, so the field is that folder plus the
// current entry's name, and Esc still leaves the field holding the entry stepped to. With the
// final argument true, Up on the first entry ends the edit and is returned, while with false the
// earlier Ups stayed on entry 1.
TEST_F(FilePickerTest, UpAndDownStepTheListAndFillTheField) {
    for (const char* n : {"A.PRN", "B.PRN"}) touch(n);
    build_print_file_list();
    show_list_box(ui_state.print_file_list, print_file_box);
    std::string field(47, ' ');
    twin->keys = {key::down, key::down, key::down, key::enter};
    EXPECT_EQ(edit_with_list(field, 7, 27, ui_state.print_file_list, print_file_box, settings.data_directory, false),
              key::enter);
    EXPECT_EQ(ui_state.print_file_list.current, 2);  // Down on the last entry stays there
    EXPECT_EQ(trim_blanks(field), "./B.PRN");
    EXPECT_EQ(screen_attr(11, 60), cursor);

    twin->keys = {key::up, key::up, key::up, key::esc};
    edit_with_list(field, 7, 27, ui_state.print_file_list, print_file_box, settings.data_directory, false);
    EXPECT_EQ(ui_state.print_file_list.current, 1);
    EXPECT_EQ(trim_blanks(field), "./A.PRN");

    twin->keys = {key::up};
    EXPECT_EQ(edit_with_list(field, 7, 27, ui_state.print_file_list, print_file_box, "", true), key::up);
}

// The field starts full of x, so the check shows it was blanked and not just written over at the
// front.
TEST_F(FilePickerTest, AnEmptyPrintListPutsTheFolderAloneIntoTheField) {
    build_print_file_list();
    show_list_box(ui_state.print_file_list, print_file_box);
    std::string field(47, 'x');
    twin->keys = {key::down, key::enter};
    edit_with_list(field, 7, 27, ui_state.print_file_list, print_file_box, settings.data_directory, false);
    EXPECT_EQ(trim_blanks(field), "./");
}

// end_without_fonts shows its message, waits for one key, which consumes the queued 'x', and
// throws ProgramExit with status 1; FAIL catches a return.
TEST_F(FilePickerTest, NoFontsEndsTheProgramAfterItsMessage) {
    twin->keys = {'x'};
    try {
        end_without_fonts();
        FAIL();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(twin->notes.back(), "There are no font files on the disk. At least one .FNT file is required.");
    EXPECT_TRUE(twin->keys.empty());
}

}  // namespace
}  // namespace tv
