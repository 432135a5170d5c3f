/*
 * Drives font_form, the screens where a font is named and its five dimensions are entered, in make
 * mode (true) and change mode (false), with scripted keys on the headless twin. A run ends when
 * the form returns or the keys run out; after F10 the letter chooser waits for keys, so a run that
 * reaches it ends that way. Each test then reads back screen rows and attributes, the twin's
 * beeps, the default font in the settings, the editor state and the font files, whether in the
 * folder or in the installed folder, whose fonts are copied and never written.
 */
#include "fontedit/font_form.h"
#include "fontedit/font_editor_state.h"

#include "font_editor_fixture.h"
#include <unistd.h>

#include "base/program_error.h"

namespace tv {
namespace {

struct FontForm : FontEditorTest {
    // The form in its mode; Esc twice more (the chooser, field A) ends it.
    bool form(bool make_new, std::vector<int> keys) {
        // True only when font_form returns before the keys run out.
        return run(keys, [&] { font_form(make_new); });
    }
    // The first 20 bytes: the five dimension fields, four characters each.
    static std::string header(const std::string& name) { return file(name).substr(0, 20); }
    // The chooser's prompt begins at column 1 of row 1.
    static bool on_chooser() { return row(1).find("Select a letter with the arrow keys.") == 1; }
};

const std::vector<int> leave_chooser_and_form{key::esc, key::esc};

TEST_F(FontForm, MakeModeF10OnFieldACreatesTheDefaultFont) {
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    // Lower case "new" names NEW.FNT, and F10 on field A makes the font at once and goes to the
    // chooser at letter 1.
    EXPECT_FALSE(form(true, typed("new") + std::vector<int>{key::f10}));
    EXPECT_TRUE(on_chooser());
    const std::string bytes = file("NEW.FNT");
    // A new font is one record: the 20-byte header padded with spaces to 120 bytes, the record
    // length for these dimensions.
    EXPECT_EQ(bytes, "12  5   1   8   3   " + std::string(100, ' '));
    EXPECT_EQ(settings.default_font, "NEW");
    EXPECT_EQ(font_editor.editing.letter_index, 1);
}

TEST_F(FontForm, MakeModeEscLeavesDefaultFontEmptyAndWritesNothing) {
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    // Esc on field A returns from the form before any file is written.
    EXPECT_TRUE(form(true, typed("NEW") + std::vector<int>{key::esc}));
    EXPECT_EQ(settings.default_font, "");
    EXPECT_FALSE(std::filesystem::exists("NEW.FNT"));
}

TEST_F(FontForm, DimensionLimitsAndTheChecksBetweenThem) {
    const struct {
        const char* what;
        std::vector<int> keys;  // after the name is accepted with Enter
        FontDims dims;
        int beeps;
    } cases[] = {
        {"capital height 4 to 20; F10 then refuses a descender above 22 - 20",
         value("3") + value("21") + value("20", key::f10) + value("2"),
         {20, 5, 1, 8, 2},
         3},
        {"capital width 15 limits the spacing to 7",
         std::vector<int>{key::enter} + value("15") + value("8") + value("9") + value("7", key::f10),
         {12, 15, 7, 8, 3},
         2},
        {"capital width 13 still allows a spacing of 9",
         std::vector<int>{key::enter} + value("13") + value("9", key::f10),
         {12, 13, 9, 8, 3},
         0},
        {"capital height 4 allows lower case exactly 4 and descenders to 18",
         value("4") + std::vector<int>{key::enter, key::enter} + value("5") + value("4") + value("19") + value("18"),
         {4, 5, 1, 4, 18},
         2},
        {"spacing 0 and capital width 4 and 20",
         value("12") + value("3") + value("4") + value("0", key::f10),
         {12, 4, 0, 8, 3},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Run again so each case starts from fresh settings and editor state, as a test of its own
        // would.
        SetUp();
        write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
        // Worked, first case: heights 3 and 21 beep, 20 is taken but F10 beeps since descender 3
        // exceeds 22 - 20, and descender 2 is then taken, for three beeps. In the fourth, lower
        // case 5 beeps for being above capital height 4, and descender 19 beeps because 4 + 19
        // passes 22.
        EXPECT_FALSE(form(true, typed("NEW") + std::vector<int>{key::enter} + c.keys));
        EXPECT_TRUE(on_chooser());
        const FontDims& d = c.dims;
        EXPECT_EQ(header("NEW.FNT"), header_fields(d, false));
        // A made font holds only its header record.
        EXPECT_EQ(file("NEW.FNT").size(), static_cast<std::size_t>(record_length(d)));
        EXPECT_EQ(twin->beeps, c.beeps);
        // Removed so the next case's name is not one that already exists.
        std::filesystem::remove("NEW.FNT");
    }
}

TEST_F(FontForm, LabelsFollowTheOtherFields) {
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    form(true, typed("NEW") + std::vector<int>{key::enter} + value("20") + value("15"));
    // With capital height 20 and width 15 typed, the limits shown follow them: spacing up to 7,
    // lower case up to 20, and descenders up to 22 - 20 = 2.
    EXPECT_EQ(row(8).substr(6, 50), "B.  Height of capital letters, in dots (4 to 20): ");
    EXPECT_EQ(row(9).substr(6, 50), "C.  Width of capital letters, in dots  (4 to 20): ");
    EXPECT_EQ(row(10).substr(6, 60), "D.  Minimum space between each character, in dots (0 to 7): ");
    EXPECT_EQ(row(11).substr(6, 56), "E.  Height of lower case characters, in dots (4 to 20): ");
    EXPECT_EQ(row(12).substr(6, 45), "F.  Height of descenders, in dots (0 to 2):  ");
    // Field D is edited, its marker blinking on the diagram.
    EXPECT_EQ(row(22).substr(16, 3),
              "\xB3"
              "D"
              "\xB3");
    // The marker's cell carries the background colour with bit 0x80 set.
    EXPECT_EQ(screen_attr(22, 17), settings.colours.background | 0x80);
}

TEST_F(FontForm, NamesExistingOrMissingInEachMode) {
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    // Change mode refuses a name that has no file, with one beep.
    form(false, typed("NOSUCH") + std::vector<int>{key::enter});
    EXPECT_NE(row(12).find(" Can't find NOSUCH.FNT. Press a key. "), std::string::npos);
    EXPECT_EQ(twin->beeps, 1);

    SetUp();
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    // Make mode refuses a name whose file already exists.
    form(true, typed("NORMAL") + std::vector<int>{key::enter});
    EXPECT_NE(row(12).find(" A font file already exists with this name. Press a key. "), std::string::npos);

    SetUp();
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    form(true, std::vector<int>{key::enter, key::down});
    EXPECT_EQ(twin->beeps, 2);  // a blank name, in make mode Down too
}

// Every font of the folder can be named, however many there are.
TEST_F(FontForm, AnyFontOfTheFolderOpens) {
    for (int i = 0; i < 60; ++i)
        write_font(std::string(i < 10 ? "Z0" : "Z") + std::to_string(i) + ".FNT", {12, 5, 1, 8, 3});
    // Typed in lower case, z08 still finds Z08 among the 60 names; F10 then leaves through the
    // chooser and the form with no beep.
    EXPECT_TRUE(form(false, std::vector<int>{25} + typed("z08") + std::vector<int>{key::f10} + leave_chooser_and_form));
    EXPECT_EQ(twin->beeps, 0);
    EXPECT_EQ(settings.default_font, "Z08");
}

// A damaged font is named in a message and field A is edited again.
TEST_F(FontForm, ADamagedFontIsNamedAndTheNameEditedAgain) {
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"", " The font file BAD.FNT is damaged: it is too short. Press a key. "},
        {"1", " The font file BAD.FNT is damaged: it is too short. Press a key. "},
        {"9999   5   1   8   3", " The font file BAD.FNT is damaged: its letter sizes are wrong. Press a key. "},
        {"-5  5   1   8   3   ", " The font file BAD.FNT is damaged: its letter sizes are wrong. Press a key. "},
    };
    for (const auto& c : cases) {
        SetUp();
        write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
        tvtest::write_file("BAD.FNT", c.bytes);
        // An empty or one-byte file is too short; 9999 or -5 in the header are sizes out of range.
        EXPECT_FALSE(form(false, std::vector<int>{25} + typed("BAD") + std::vector<int>{key::enter})) << c.message;
        bool shown = false;
        for (int r = 1; r <= 25; ++r) shown = shown || row(r).find(c.message) != std::string::npos;
        EXPECT_TRUE(shown) << c.message;
        EXPECT_EQ(twin->beeps, 1) << c.message;
        // The second screen's dimension labels are not drawn.
        EXPECT_EQ(row(10).find("(4 to"), std::string::npos) << c.message;

        SetUp();
        write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
        tvtest::write_file("BAD.FNT", c.bytes);
        // Any key clears the message and field A is edited again, the name kept and padded with
        // underscores to eight characters.
        EXPECT_FALSE(form(false, std::vector<int>{25} + typed("BAD") + std::vector<int>{key::enter, 'x'})) << c.message;
        EXPECT_EQ(row(7).substr(66, 8), "BAD_____") << c.message;  // field A again
    }
}

// Installed fonts are marked in the list, and the first screen says what
// the mark means while the name is chosen.
TEST_F(FontForm, InstalledFontsAreMarkedAndExplained) {
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    write_font(installed.path / "SHIPPED.FNT", {12, 5, 1, 8, 3});
    form(false, {});
    EXPECT_EQ(row(16).substr(61, 9), "NORMAL   ");
    // A font of the folder shows no mark; the installed one shows a * after its name.
    EXPECT_EQ(row(17).substr(61, 9), "SHIPPED *");
    EXPECT_EQ(row(12).substr(6, 68), "* installed with Tor-Vel: a change is saved as a copy in this folder");
    form(true, {});
    EXPECT_EQ(row(12).find("installed"), std::string::npos);  // make mode shows no list
}

TEST_F(FontForm, ChangeModeReadsTheFileAndF10RewritesOnlyTheHeader) {
    tvtest::FontPicture f{14, 6, 2, 9, 4};
    f.right_justified_header = true;
    f.letters['!'] = {"B", "B"};
    write_font("NORMAL.FNT", f);
    const std::string before = file("NORMAL.FNT");
    settings.default_font = "OTHER";
    // The name typed in lower case opens NORMAL.FNT, and F10 accepts its dimensions unchanged.
    form(false, typed("normal") + std::vector<int>{key::f10});
    EXPECT_TRUE(on_chooser());
    const FontDims d{14, 6, 2, 9, 4};
    const std::string after = file("NORMAL.FNT");
    // The right-justified header comes back left-justified in its fields; the file's size and the
    // letter record after the header stay as they were, and no .OLD copy is made.
    EXPECT_EQ(after.substr(0, 20), "14  6   2   9   4   ");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(record(after, d, 2), record(before, d, 2));
    EXPECT_FALSE(std::filesystem::exists("NORMAL.OLD"));
}

// Once the name is taken, the second screen shows every value of the file,
// each right-justified in its columns, with no value cut or hidden by what
// the first screen showed on the same rows.
TEST_F(FontForm, TheSecondScreenShowsEveryValueOfTheFile) {
    const struct {
        FontDims dims;
        const char* shown[5];  // rows 8 to 12, columns 73 and 74
    } cases[] = {
        {{12, 5, 1, 8, 3}, {"12", " 5", " 1", " 8", " 3"}},
        {{12, 13, 9, 12, 10}, {"12", "13", " 9", "12", "10"}},  // each at its widest
        {{20, 20, 2, 20, 2}, {"20", "20", " 2", "20", " 2"}},
    };
    for (const auto& c : cases) {
        SetUp();
        write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
        const FontDims& d = c.dims;
        write_font("WIDE.FNT", {d.cap_height, d.cap_width, d.spacing, d.lower_height, d.descender});
        write_font(installed.path / "SHIPPED.FNT", {12, 5, 1, 8, 3});  // the note on row 12
        form(false, value("WIDE"));
        for (int r = 8; r <= 12; ++r) {
            SCOPED_TRACE(r);
            // Columns 72 and 73 hold each value right-justified, written over whatever the first
            // screen drew on those rows.
            EXPECT_EQ(row(r).substr(72, 2), c.shown[r - 8]) << d.cap_height << " " << d.cap_width;
        }
    }
}

TEST_F(FontForm, ChangeModeShowsTheFontListAndStepsIt) {
    for (const char* n : {"A.FNT", "B.FNT", "C.FNT"}) write_font(n, {12, 5, 1, 8, 3});
    settings.default_font = "B";
    form(false, {key::down});
    // The list starts on the default font B, so Down moves field A to C and the highlight to C on
    // row 18, with A staying on row 16.
    EXPECT_EQ(row(7).substr(66, 8), "C_______");
    EXPECT_EQ(row(16).substr(61, 8), "A       ");
    EXPECT_EQ(screen_attr(18, 62), settings.colours.cursor);  // C, highlighted
}

TEST_F(FontForm, GoingBackToFieldA) {
    // Make mode, Up from B: A empty, the dimensions back to the defaults.
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    form(true,
         typed("NEW") + std::vector<int>{key::enter} + value("15") + value("9", key::up) + std::vector<int>{key::up});
    EXPECT_EQ(row(7).substr(66, 8), "________");
    EXPECT_EQ(font_editor.editing.dims.cap_height, 12);
    EXPECT_EQ(font_editor.editing.dims.cap_width, 5);

    // Change mode, Home from D after changing B and C: the file's values.
    SetUp();
    write_font("NORMAL.FNT", {14, 6, 2, 9, 4});
    form(false, typed("NORMAL") + std::vector<int>{key::enter} + value("16") + value("8") +
                    std::vector<int>{key::home, key::enter});
    // Home from D returns to field A and Enter reopens the file, so the 16 and 8 typed for B and C
    // give way to the file's 14 and 6.
    EXPECT_EQ(row(8).substr(72, 2), "14");
    EXPECT_EQ(row(9).substr(72, 2), " 6");
    EXPECT_EQ(font_editor.editing.dims.cap_height, 14);
}

TEST_F(FontForm, ChangingOnlyTheLowerCaseHeightNeedsNoResize) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.letters['A'] = {"BBBBB"};
    write_font("NORMAL.FNT", f);
    const std::string before = file("NORMAL.FNT");
    // End jumps to the last field and Left moves one field back, to the lower case height, which
    // becomes 6.
    form(false, typed("NORMAL") + std::vector<int>{key::end} + std::vector<int>{key::left} + value("6", key::f10));
    EXPECT_TRUE(on_chooser());
    const std::string after = file("NORMAL.FNT");
    EXPECT_EQ(after.substr(0, 20), "12  5   1   6   3   ");
    // Every byte after the 120-byte header record is unchanged, so no letter record moved.
    EXPECT_EQ(after.substr(120), before.substr(120));
}

TEST_F(FontForm, AnInstalledFontIsCopiedAndNeverWritten) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.letters['A'] = {"B"};
    write_font(installed.path / "SHIPPED.FNT", f);
    const std::string shipped = file(installed.path / "SHIPPED.FNT");
    // Esc on the second screen: nothing is copied yet.
    EXPECT_TRUE(form(false, typed("SHIPPED") + std::vector<int>{key::enter, key::esc}));
    EXPECT_FALSE(std::filesystem::exists("SHIPPED.FNT"));

    // Capital height 14 and F10 copy the font into this folder: SHIPPED.OLD holds the shipped
    // bytes and SHIPPED.FNT the new header, while the installed file stays the same.
    form(false, typed("SHIPPED") + std::vector<int>{key::enter} + value("14", key::f10) + std::vector<int>{key::enter});
    EXPECT_TRUE(on_chooser());
    EXPECT_EQ(file(installed.path / "SHIPPED.FNT"), shipped);
    EXPECT_EQ(file("SHIPPED.OLD"), shipped);
    EXPECT_EQ(file("SHIPPED.FNT").substr(0, 20), "14  5   1   8   3   ");
}

TEST_F(FontForm, TheInstalledFontsFolderItselfIsNeverWritten) {
    // The fonts beside the test program are its installed fonts.
    const std::filesystem::path fonts = std::filesystem::path(TORVEL_BINARY_DIR) / "fonts";
    // In the installed fonts folder, making ZZNEW must fail with code 70 and add no entry.
    std::filesystem::current_path(fonts);
    const auto listed = [&] { return std::distance(std::filesystem::directory_iterator(fonts), {}); };
    const auto before = listed();
    const int code = error_code(typed("ZZNEW") + std::vector<int>{key::f10}, [] { font_form(true); });
    // Back to the test's folder before checking, so nothing after this runs inside the fonts
    // folder.
    std::filesystem::current_path(dir.path);
    EXPECT_EQ(code, 70);
    EXPECT_EQ(listed(), before);
}

TEST_F(FontForm, NoFontAnywhereEndsTheProgram) {
    twin->keys = {key::enter};
    try {
        font_form(true);
        // Reached only if font_form returns instead of throwing ProgramExit.
        FAIL() << "the program goes on";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.message, "There are no font files on the disk. At least one .FNT file is required.");
    }
}

TEST_F(FontForm, ANameThatIsNotAFileNameIsRefused) {
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    // A slash in the name gives code 64, and no file A is made.
    EXPECT_EQ(error_code({'A', '/', 'B', key::f10}, [] { font_form(true); }), 64);
    EXPECT_FALSE(std::filesystem::exists("A"));
}

TEST_F(FontForm, AFolderThatCannotBeWrittenLeavesNothing) {
    write_font("NORMAL.FNT", {12, 5, 1, 8, 3});
    std::filesystem::permissions(".", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Skipped when the folder stays writable despite having only read and execute rights.
    if (::access(".", W_OK) == 0) GTEST_SKIP() << "running with rights over every folder";
    EXPECT_EQ(error_code(typed("NEW") + std::vector<int>{key::f10}, [] { font_form(true); }), 70);
    EXPECT_FALSE(std::filesystem::exists("NEW.FNT"));
}

}  // namespace
}  // namespace tv
