/*
 * Checks reading and writing of the TORVEL.PRO profile. read_profile reads the file in the current
 * folder over the present settings and changes only what its valid lines name. For each refused
 * value it records a note in startup_state.profile_notes. read_profile_content does the same for
 * text held in memory. write_profile writes the settings and six colour bytes in a fixed order and
 * layout that a later read restores. Each test runs in a fresh temporary folder over
 * default_settings, so a case's expected record is the defaults edited by that case.
 */
#include "startup/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/program_error.h"
#include "base/settings.h"
#include "printing/error_messages.h"
#include "settings_testing.h"
#include "startup/startup_state.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The six colour bytes given to write_profile, one for each COLOR line in the order they are
// written: background, menu, message, cursor, heading, shadow.
constexpr std::array<std::uint8_t, 6> colour_defaults = {0x30, 0x17, 0x47, 0x04, 0x70, 0x30};

// Each test runs in a fresh folder of its own, over the defaults.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/torvel-profile-XXXXXX";
        // mkdtemp fills in the X's in place and returns null on failure; the assertion then stops
        // the test before it changes folder.
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder_ = name;
        previous_ = fs::current_path();
        // The profile is read from and written to the current folder, so each test works in its
        // own.
        fs::current_path(folder_);
        default_settings();
    }
    void TearDown() override {
        fs::current_path(previous_);
        // Owner rights are given back first, because one test leaves the folder read-only and
        // remove_all could not delete inside it otherwise.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    static void put(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        // Reads the whole file as bytes; a missing file gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder_, previous_;
};

struct ProfileCase {
    const char* text;
    // Given a copy of the defaults, it changes only what the profile should change; an empty body
    // means the profile leaves the settings as they were.
    void (*expect)(Settings&);  // edits the defaults into the expected record
};

TEST_F(Profile, LinesGiveSettings) {
    // Keywords match in any letter case and with spaces around them. Numbers are cut and padded to
    // the width their setting holds: 10.25 becomes "10.2", 1 becomes "   1" and BETWEEN LETTERS 12
    // becomes "1". A colour pair that cannot be used, or a colour given alone, changes nothing. A
    // later line overrides an earlier one. A keyword alone can carry a meaning, as DOUBLE STRIKE
    // and PRINTER TERM show. PRINTER INITIAL is read as PRINTER INIT with the value "IAL".
    const ProfileCase cases[] = {
        {"", [](Settings&) {}},
        {"menu color   white on blue\r\n", [](Settings& s) { s.colours.menu = 0x17; }},
        {"  BACKGROUND COLOR   LT WHITE ON RED  \r\n", [](Settings& s) { s.colours.background = 0x4F; }},
        {"SHADOW COLOR BLACK ON WHITE\r\n", [](Settings& s) { s.colours.shadow = 0x70; }},
        {"MENU COLOR WHITE\r\n", [](Settings&) {}},
        {"MENU COLOR WHITE ON YELLOW\r\n", [](Settings&) {}},
        {"MENU COLOR RED ON BLACK\r\nMENU COLOR BLUE ON RED\r\n", [](Settings& s) { s.colours.menu = 0x41; }},
        {"MENU COLOR RED ON BLACK\r\nMENU COLOR PINK ON RED\r\n", [](Settings& s) { s.colours.menu = 0x04; }},
        {"PAPER WIDTH 10.25\r\n", [](Settings& s) { s.paper_width = "10.2"; }},
        {"PAPER HEIGHT    0\r\n", [](Settings& s) { s.paper_height = "   0"; }},
        {"WIDTH MAGNIFICATION 3\r\n", [](Settings& s) { s.width_magnification = "3"; }},
        {"HEIGHT MAGNIFICATION 2\r\n", [](Settings& s) { s.height_magnification = "2"; }},
        {"LEFT MARGIN 1\r\n", [](Settings& s) { s.left_margin = "   1"; }},
        {"TOP MARGIN   1.5\r\n", [](Settings& s) { s.top_margin = " 1.5"; }},
        {"BETWEEN LETTERS 12\r\n", [](Settings& s) { s.between_letters = "1"; }},
        {"BETWEEN LINES 4\r\n", [](Settings& s) { s.between_lines = "4"; }},
        // A value no form could hold is refused (ValuesOutOfRange...).
        {"lines per page abc\r\n", [](Settings&) {}},
        {"DOUBLE STRIKE N\r\n", [](Settings& s) { s.double_strike = "Y"; }},
        {"DOUBLE STRIKE\r\n", [](Settings& s) { s.double_strike = "Y"; }},
        {"   MONO   \r\n",
         [](Settings& s) {
             // MONO alone sets both the flag and the setup screen's answer; MONO COLOR is not
             // taken for it.
             s.mono = true;
             s.mono_choice = "M";
         }},
        {"MONO COLOR\r\n", [](Settings&) {}},
        {"slow\r\n",
         [](Settings& s) {
             // SLOW, SNOW and SOUND OFF each set a flag together with the setup screen's answer,
             // "S", "Y" and "N"; SOUND with two spaces before OFF is ignored.
             s.slow = true;
             s.display_choice = "S";
         }},
        {"SNOW\r\n",
         [](Settings& s) {
             s.snow = true;
             s.snow_choice = "Y";
         }},
        {"SOUND OFF\r\n",
         [](Settings& s) {
             s.sound = false;
             s.sound_choice = "N";
         }},
        {"SOUND  OFF\r\n", [](Settings&) {}},
        {"DATA DRIVE\r\n", [](Settings&) {}},
        // A folder keeps its own letter case.
        {"data drive   /tmp/Sales/Reports/  \r\n",
         [](Settings& s) {
             // The value keeps its letter case and trailing slash and loses its trailing spaces;
             // it is stored as both the drive and the directory.
             s.data_drive = "/tmp/Sales/Reports/";
             s.data_directory = "/tmp/Sales/Reports/";
         }},
        {"DATA DRIVE  C:\\REPORTS\\\r\n",
         [](Settings& s) {
             // A value with backslashes and a drive letter is kept just as written.
             s.data_drive = "C:\\REPORTS\\";
             s.data_directory = "C:\\REPORTS\\";
         }},
        {"DEFAULT FONT big\r\n", [](Settings& s) { s.default_font = "BIG"; }},
        {"DEFAULT FONT\r\n", [](Settings&) {}},
        {"printer init  <ESC>x1 \r\n", [](Settings& s) { s.printer_init = "<ESC>x1"; }},
        {"PRINTER TERM Reset\r\nPRINTER TERM\r\n", [](Settings& s) { s.printer_term = ""; }},
        {"PRINTER INITIAL\r\n", [](Settings& s) { s.printer_init = "IAL"; }},
        // Line ends may be LF alone, and the last line may have none.
        {"SLOW\nSNOW",
         [](Settings& s) {
             // The last line is taken though no line end follows it.
             s.slow = s.snow = true;
             s.display_choice = "S";
             s.snow_choice = "Y";
         }},
        {"NONSENSE\r\n\r\n   \r\n", [](Settings&) {}},
        // The printer's pins: its kind and the setup screen's answer.
        {"PRINTER PINS 24\r\n",
         [](Settings& s) {
             // 24 sets the printer kind as well as the answer. A 9, even after a 24, leaves the
             // kind at its default and sets only the answer. A 12, a trailing word or a missing
             // number changes neither.
             s.printer_kind = Settings::PrinterKind::twenty_four_pin;
             s.pins_choice = "24";
         }},
        {"  printer pins   9  \r\n", [](Settings& s) { s.pins_choice = "9"; }},
        {"PRINTER PINS 24\r\nPRINTER PINS 9\r\n", [](Settings& s) { s.pins_choice = "9"; }},
        {"PRINTER PINS 12\r\n", [](Settings&) {}},
        {"PRINTER PINS 24 PIN\r\n", [](Settings&) {}},
        {"PRINTER PINS\r\n", [](Settings&) {}},
    };
    for (const ProfileCase& c : cases) {
        put("TORVEL.PRO", c.text);
        // default_settings resets the settings and returns a copy, so each case reads over the
        // defaults rather than over the previous case.
        Settings expected = default_settings();
        c.expect(expected);
        read_profile();
        EXPECT_EQ(settings, expected) << "profile: '" << c.text << "'";
    }
}

// A value the forms could not hold is never used: the setting keeps what it
// held, and the user is told the profile, the line and the value.
TEST_F(Profile, ValuesOutOfRangeAreRefusedNamingTheLine) {
    const struct {
        std::string text;
        std::string note;
    } cases[] = {
        {"PAPER WIDTH -3\r\n",
         "TORVEL.PRO, line 1: PAPER WIDTH -3 is refused (it is 3 to 15 inches); it stays 8.5."},
        {"SLOW\r\nWIDTH MAGNIFICATION 9\r\n",
         "TORVEL.PRO, line 2: WIDTH MAGNIFICATION 9 is refused (it is 1 to 5); it stays 1."},
        {"HEIGHT MAGNIFICATION 0\r\n",
         "TORVEL.PRO, line 1: HEIGHT MAGNIFICATION 0 is refused (it is 1 to 5); it stays 1."},
        {"PAPER HEIGHT 25\r\n",
         "TORVEL.PRO, line 1: PAPER HEIGHT 25 is refused (it is 0 to 20 inches); it stays 11.0."},
        {"LEFT MARGIN -1\r\n",
         "TORVEL.PRO, line 1: LEFT MARGIN -1 is refused (it is 0 or more inches); it stays .5."},
        // Measured against the paper width the whole profile leaves.
        {"TOP MARGIN 9\r\nPAPER WIDTH 9\r\n",
         "TORVEL.PRO, line 1: TOP MARGIN 9 is refused (it is at most the paper width less 1 inch); it stays .5."},
        {"BETWEEN LINES x\r\n", "TORVEL.PRO, line 1: BETWEEN LINES x is refused (it is 0 to 9); it stays 1."},
        {"LINES PER PAGE 0\r\n", "TORVEL.PRO, line 1: LINES PER PAGE 0 is refused (it is 1 to 120); it stays 60."},
        {"LINES PER PAGE 1\x1b[31m\r\n",
         "TORVEL.PRO, line 1: LINES PER PAGE 1?[31m is refused (it is 1 to 120); it stays 60."},
    };
    for (const auto& c : cases) {
        Settings expected = default_settings();
        if (c.text.starts_with("SLOW")) {
            expected.slow = true;
            expected.display_choice = "S";
        }
        // PAPER WIDTH 9 comes after TOP MARGIN 9, yet the margin is measured against it: 9 exceeds
        // 9 less 1 inch, so the margin is checked only once the whole profile is read, and the
        // width itself is kept.
        if (c.text.find("PAPER WIDTH 9") != std::string::npos) expected.paper_width = "   9";
        put("TORVEL.PRO", c.text);
        read_profile();
        EXPECT_EQ(settings, expected) << c.text;
        // Exactly one note per case, for the refused line; taken lines add none.
        ASSERT_EQ(startup_state.profile_notes.size(), 1u) << c.text;
        // In the last case the escape byte comes back as a question mark, so a note carries no
        // control character to the terminal.
        EXPECT_EQ(startup_state.profile_notes[0], c.note) << c.text;
    }
    default_settings();
    // At the edge of the range: a margin of 13 equals the 14-inch width less 1, so it is taken
    // with no note and padded to "  13".
    put("TORVEL.PRO", "PAPER WIDTH 14\r\nWIDTH MAGNIFICATION 5\r\nTOP MARGIN 13\r\n");
    read_profile();
    EXPECT_TRUE(startup_state.profile_notes.empty());
    EXPECT_EQ(settings.top_margin, "  13");
}

TEST_F(Profile, ContentInMemoryReadsLikeTheFile) {
    const std::string text = "PAPER WIDTH 14\r\nsound off\nPRINTER INIT <esc>E";
    put("TORVEL.PRO", text);
    read_profile();
    const Settings from_file = settings;
    settings = default_settings();
    // The same text given from memory, with mixed line ends and no end on the last line, gives the
    // same settings as the file.
    read_profile_content(text);
    EXPECT_EQ(settings, from_file);
    EXPECT_EQ(settings.paper_width, "  14");
}

TEST_F(Profile, MissingProfileReadsEmptyAndIsNotCreated) {
    const Settings expected = settings;
    read_profile();
    EXPECT_EQ(settings, expected);
    EXPECT_FALSE(fs::exists("TORVEL.PRO"));
    // A missing profile is read as empty and creates nothing in the folder, not even an empty
    // file.
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(Profile, FoundWithoutRegardToCase) {
    // A lower-case file name is found, and no upper-case file is created beside it.
    put("torvel.pro", "SLOW\r\n");
    read_profile();
    EXPECT_TRUE(settings.slow);
    EXPECT_FALSE(fs::exists("TORVEL.PRO"));
}

TEST_F(Profile, ReadOnlyFolderWithoutProfileReadsEmpty) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // Where permissions bind no one (a superuser), use a folder that
    // refuses new files to everyone.
    if (std::ofstream("probe")) {
        // The probe could be written, so the folder's permissions do not hold here; /sys is used
        // instead, and TearDown goes back through previous_.
        fs::remove("probe");
        fs::current_path("/sys");
    }
    const Settings expected = settings;
    read_profile();
    EXPECT_EQ(settings, expected);
    EXPECT_FALSE(fs::exists("TORVEL.PRO"));
}

TEST_F(Profile, UnreadableProfileFails) {
    put("R.PRN", "x");
    // Unlike a missing profile, a profile that cannot be opened is reported as a ProgramError.
    fs::create_symlink("R.PRN/TORVEL.PRO", "TORVEL.PRO");  // through a file: no such path
    EXPECT_THROW(read_profile(), ProgramError);
}

// A profile that is no file reads as empty without waiting (a FIFO nobody
// writes) or reading for ever (a device); a long one is read up to 64 KiB.
TEST_F(Profile, ProfileThatIsNoFileReadsEmptyAndALongOneIsCut) {
    // The 71680 blank lines between the two values put PAPER WIDTH inside the first 64 KiB and
    // PAPER HEIGHT beyond it, so only the width is taken.
    const std::string long_profile = "PAPER WIDTH 12\r\n" + std::string(70 * 1024, '\n') + "PAPER HEIGHT 7\r\n";
    struct Case {
        const char* name;
        void (*make)(const std::string&);
    };
    const Case cases[] = {
        {"folder", [](const std::string&) { fs::create_directory("TORVEL.PRO"); }},
        {"FIFO", [](const std::string&) { ASSERT_EQ(::mkfifo("TORVEL.PRO", 0644), 0); }},
        {"device", [](const std::string&) { fs::create_symlink("/dev/urandom", "torvel.pro"); }},
        {"long", [](const std::string& text) { put("TORVEL.PRO", text); }},
    };
    for (const Case& c : cases) {
        // TearDown then SetUp give each case a fresh folder, as every case leaves a TORVEL.PRO of
        // its own kind behind.
        TearDown();
        SetUp();
        c.make(long_profile);
        Settings expected = default_settings();
        if (std::string(c.name) == "long") expected.paper_width = "  12";
        read_profile();
        EXPECT_EQ(settings, expected) << c.name;
    }
}

// A line longer than any setting is named as the profile's, with its
// number; it is not taken for a page of the print file.
TEST_F(Profile, OverlongLineIsNamed) {
    // The second line holds 40011 bytes, over the limit of 32767; SLOW on the first line shows the
    // count starts from 1.
    put("TORVEL.PRO", "SLOW\r\nDATA DRIVE " + std::string(40000, 'x') + "\r\nSNOW\r\n");
    try {
        read_profile();
        ADD_FAILURE() << "an overlong line was read";
    } catch (const ProgramError& e) {
        // error_message builds the text from the code and from the location, which here holds the
        // line number.
        EXPECT_EQ(error_message(e.code, e.location),
                  "Line 2 of the profile TORVEL.PRO is too long (over 32767 bytes). Press a key.");
    }
}

TEST_F(Profile, DefaultsAreWrittenExactly) {
    // With default settings only the six COLOR lines and the measures are written, each in a fixed
    // layout, and no optional line.
    write_profile(colour_defaults);
    EXPECT_EQ(get("TORVEL.PRO"),
              "BACKGROUND COLOR Black on Cyan\r\n"
              "MENU COLOR       White on Blue\r\n"
              "MESSAGE COLOR    White on Red\r\n"
              "CURSOR COLOR     Red on Black\r\n"
              "HEADING COLOR    Black on White\r\n"
              "SHADOW COLOR     Black on Cyan\r\n"
              "PAPER WIDTH  8.5\r\n"
              "PAPER HEIGHT 11.0\r\n"
              "WIDTH MAGNIFICATION 1\r\n"
              "HEIGHT MAGNIFICATION 1\r\n"
              "LEFT MARGIN   .5\r\n"
              "TOP MARGIN   .5\r\n"
              "BETWEEN LETTERS 1\r\n"
              "BETWEEN LINES 1\r\n"
              "LINES PER PAGE  60\r\n"
              "DEFAULT FONT NORMAL\r\n");
}

TEST_F(Profile, OptionalLinesWrittenFirstAndDoubleStrikeLast) {
    Settings& s = settings;
    s.data_drive = "D:\\PRN";
    s.printer_init = "<esc>@";
    s.printer_term = "   ";  // blank: not written
    s.sound_choice = "N";
    s.mono_choice = "C";
    s.display_choice = "S";
    s.snow_choice = "N";
    s.double_strike = "Y";
    write_profile(colour_defaults);
    const std::string text = get("TORVEL.PRO");
    // Optional lines come before the colours in this order: data drive, printer init, sound,
    // display. Mono "C" and snow "N" write no line of their own.
    const std::string head = "DATA DRIVE   D:\\PRN\r\nPRINTER INIT <esc>@\r\nSOUND OFF\r\nSLOW\r\nBACKGROUND COLOR ";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_TRUE(text.ends_with("DEFAULT FONT NORMAL\r\nDOUBLE STRIKE\r\n"));
}

// The pins line comes after every other line, and only for 24 pins: a
// 9-pin printer's profile is what it always was.
TEST_F(Profile, PinsWrittenLastAndOnlyForTwentyFour) {
    const struct {
        const char* choice;
        const char* end;
    } cases[] = {
        {"24", "DOUBLE STRIKE\r\nPRINTER PINS 24\r\n"},
        {"9", "DEFAULT FONT NORMAL\r\nDOUBLE STRIKE\r\n"},
        {"", "DEFAULT FONT NORMAL\r\nDOUBLE STRIKE\r\n"},
    };
    for (const auto& c : cases) {
        // write_profile replaces the whole file each time, so each case's ending comes from its
        // own write.
        settings.double_strike = "Y";
        settings.pins_choice = c.choice;
        write_profile(colour_defaults);
        EXPECT_TRUE(get("TORVEL.PRO").ends_with(c.end)) << c.choice;
    }
}

TEST_F(Profile, MonoWriteKeepsNoColours) {
    settings.mono = true;
    settings.mono_choice = "M";
    write_profile(colour_defaults);
    const std::string text = get("TORVEL.PRO");
    // In mono the MONO line takes the place of all six colour lines, which are left out.
    EXPECT_TRUE(text.starts_with("MONO\r\nPAPER WIDTH  8.5\r\n"));
    EXPECT_EQ(text.find("COLOR"), std::string::npos);
}

TEST_F(Profile, WriteThenReadRestoresSavedSettings) {
    Settings& s = settings;
    s.default_font = "BIG";
    s.start_page = "12";
    s.double_strike = "Y";
    s.paper_width = "14.0";
    s.paper_height = "   0";
    s.width_magnification = "2";
    s.height_magnification = "3";
    s.left_margin = " 1.2";
    s.top_margin = "   1";
    s.between_letters = "4";
    s.between_lines = "5";
    s.lines_per_page = "120";
    s.slow = s.snow = true;
    s.sound = false;
    s.display_choice = "S";
    s.snow_choice = "Y";
    s.sound_choice = "N";
    s.data_drive = s.data_directory = "/tmp/Data/Q3 reports/";
    s.printer_init = "<esc>x1";
    s.printer_term = "<Esc>@";
    s.printer_kind = Settings::PrinterKind::twenty_four_pin;
    s.pins_choice = "24";
    const std::array<std::uint8_t, 6> colours = {0x1F, 0x4E, 0x70, 0x02, 0x07, 0x0F};
    write_profile(colours);

    Settings expected = settings;
    // The start page is not written to the profile, so after the read it is back at its default "
    // 1" and not "12".
    expected.start_page = " 1";
    // The colours come back from the bytes given to write_profile, not from settings.colours.
    expected.colours.background = 0x1F;
    expected.colours.menu = 0x4E;
    expected.colours.message = 0x70;
    expected.colours.cursor = 0x02;
    expected.colours.heading = 0x07;
    expected.colours.shadow = 0x0F;
    // The settings go back to the defaults before the read, so everything in expected must come
    // from the file.
    default_settings();
    read_profile();
    EXPECT_EQ(settings, expected);
}

TEST_F(Profile, FullDiskFailsWithItsCode) {
    // Writing through a link to /dev/full fails for want of space, which write_profile reports as
    // code 61.
    fs::create_symlink("/dev/full", "TORVEL.PRO");
    try {
        write_profile(colour_defaults);
        FAIL() << "writing to a full disk succeeded";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.code, 61);
    }
}

}  // namespace
}  // namespace tv
