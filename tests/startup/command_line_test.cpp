/*
 * Checks that command tails and argument lists become the expected settings record, that refused
 * options are named, and how the file to open and the go request are chosen. Each case resets the
 * global settings with default_settings(), runs apply_command_line_options and then
 * parse_print_file_and_font, and compares the whole Settings record with the defaults as edited by
 * the case. Any field changed by accident therefore fails the case. The globals
 * startup_state.command_tail, command_file_typed and settings carry state between calls, so each
 * helper sets them all before it runs.
 */
#include "startup/command_line.h"
#include "startup/startup_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/print_file.h"
#include "base/settings.h"
#include "settings_testing.h"
#include "startup/command_tail.h"
#include "support/temp_dir.h"

namespace tv {
namespace {

// One tail and the edit that turns the default record into what that tail should give.
struct TailCase {
    const char* tail;
    void (*expect)(Settings&);  // edits the defaults into the expected record
};

// Runs what the start-up sequence runs for a command tail, over defaults.
Settings apply_tail(const char* tail) {
    // Resets the global settings so that no case inherits the changes of the case before it.
    default_settings();
    startup_state.command_tail = tail;
    // Clears the spelling an earlier apply_args stored, so these tails run as if no file had been
    // typed.
    command_file_typed.clear();
    // Options are applied first and the file and font second, the same order apply_args uses.
    apply_command_line_options();
    parse_print_file_and_font();
    return settings;
}

TEST(CommandLine, TailsGiveSettings) {
    // The values are kept as fixed-width text, as the cases show. Margins are right-aligned in
    // four characters, so "/LM=1.25" gives " 1.2". The start page keeps two characters, so 123
    // gives "12". The letter gap keeps one. Height magnification 2.5 gives "2" and 3.5 gives "4".
    const TailCase cases[] = {
        {"", [](Settings&) {}},
        {"REPORT.PRN", [](Settings& s) { s.print_file = "REPORT.PRN"; }},
        {"REPORT.PRN   ", [](Settings& s) { s.print_file = "REPORT.PRN"; }},
        {"REPORT.PRN /SP=3",
         [](Settings& s) {
             s.print_file = "REPORT.PRN";
             // Besides the start page, /SP also turns the sound off.
             s.start_page = " 3";
             s.sound = false;
         }},
        {"REPORT.PRN /BLTR=2",
         [](Settings& s) {
             s.print_file = "REPORT.PRN";
             s.between_letters = "2";
             // /BLTR and /BLIN also switch the slow writer on, as their expected records show.
             s.slow = true;
         }},
        {"REPORT.PRN /BLIN=2",
         [](Settings& s) {
             s.print_file = "REPORT.PRN";
             s.between_lines = "2";
             s.slow = true;
         }},
        {"REPORT.PRN BIG /LM=1",
         [](Settings& s) {
             s.print_file = "REPORT.PRN";
             s.default_font = "BIG";
             // The font is the word between the file name and the first option.
             s.left_margin = "   1";
         }},
        {"REPORT.PRN BIG EXTRA /GO",
         [](Settings& s) {
             s.print_file = "REPORT.PRN";
             // A font name runs up to the first '/', with its inner blank kept: "BIG EXTRA".
             s.default_font = "BIG EXTRA";
             s.go_mode = true;
         }},
        {"REPORT.PRN   BIG  /M",
         [](Settings& s) {
             s.print_file = "REPORT.PRN";
             // Runs of blanks around the font name are dropped, and only "BIG" is kept.
             s.default_font = "BIG";
             s.mono = true;
         }},
        {"REPORT.PRN/DS/GO",
         [](Settings& s) {
             s.print_file = "REPORT.PRN";
             // Options may follow the file name with no blank between them, and /DS stores "Y".
             s.double_strike = "Y";
             s.go_mode = true;
         }},
        {"/GO", [](Settings& s) { s.go_mode = true; }},
        {"/LM=10.5", [](Settings& s) { s.left_margin = "  10"; }},
        {"/LM=1.25", [](Settings& s) { s.left_margin = " 1.2"; }},
        {"/LM=.5", [](Settings& s) { s.left_margin = "  .5"; }},
        {"/LM 1/TM=2",
         [](Settings& s) {
             // A blank in place of '=' still gives /LM its value, and the next option starts at
             // the '/'.
             s.left_margin = "   1";
             s.top_margin = "   2";
         }},
        {"/LM", [](Settings& s) { s.left_margin = "   0"; }},
        {"/TM=-1", [](Settings& s) { s.top_margin = "  -1"; }},
        {"/LPP=XYZ", [](Settings& s) { s.lines_per_page = "  0"; }},
        {"/LPP==80", [](Settings& s) { s.lines_per_page = "  0"; }},  // one "=" skipped only
        {"/SP=123",
         [](Settings& s) {
             // Only two characters of 123 are kept.
             s.start_page = "12";
             s.sound = false;
         }},
        {"/BLTR=12",
         [](Settings& s) {
             // Only one character of 12 is kept.
             s.between_letters = "1";
             s.slow = true;
         }},
        {"/HM=2.5", [](Settings& s) { s.height_magnification = "2"; }},
        {"/HM=3.5", [](Settings& s) { s.height_magnification = "4"; }},
        {"/HM=0", [](Settings& s) { s.height_magnification = "1"; }},
        {"/WM=9", [](Settings& s) { s.width_magnification = "1"; }},
        {"/WM=5", [](Settings& s) { s.width_magnification = "5"; }},
        {"/WM", [](Settings& s) { s.width_magnification = "1"; }},
        {"/PW=12", [](Settings& s) { s.paper_width = "  12"; }},
        {"/PW=3", [](Settings& s) { s.paper_width = "   3"; }},
        {"/PW=2", [](Settings&) {}},   // refused: unchanged
        {"/PW=16", [](Settings&) {}},  // refused
        {"/PW=X", [](Settings&) {}},   // reads 0: refused
        {"/PH=0", [](Settings& s) { s.paper_height = "   0"; }},
        {"/PH", [](Settings& s) { s.paper_height = "   0"; }},
        {"/PH=20", [](Settings& s) { s.paper_height = "  20"; }},
        {"/PH=2.9", [](Settings&) {}},  // refused
        {"/PH=21", [](Settings&) {}},   // refused
        {"/B/S/WS",
         [](Settings& s) {
             // Three flag options with no values, one after another, set three fields together.
             s.slow = true;
             s.sound = false;
             s.strip_high_bit = true;
         }},
        {"/X STRAY", [](Settings&) {}},  // unrecognised options are ignored
        {"/UTF8", [](Settings& s) { s.text_encoding = Settings::TextEncoding::utf8; }},
        {"/CP437", [](Settings& s) { s.text_encoding = Settings::TextEncoding::cp437; }},
        {"/UTF8/CP437", [](Settings& s) { s.text_encoding = Settings::TextEncoding::cp437; }},
        {"/TABS=4", [](Settings& s) { s.tab_distance = 4; }},
        {"/TABS=0", [](Settings& s) { s.tab_distance = 0; }},
        {"/TABS=80", [](Settings& s) { s.tab_distance = 80; }},
        // Refused (the program does not start with them: refused_options).
        {"/TABS=81", [](Settings&) {}},
        {"/TABS=-1", [](Settings&) {}},
        {"/TABS=X", [](Settings&) {}},
        {"/TABS=0004", [](Settings&) {}},
        {"/TABS=8X", [](Settings&) {}},
        {"/TABS=4/S",
         [](Settings& s) {  // holds no other option: only /S counts
             // The /TABS value ends at the '/', so "4/S" reads as tab distance 4 and a separate
             // /S.
             s.tab_distance = 4;
             s.sound = false;
         }},
        // The printer's kind alone; the setup screen's answer stays.
        {"/PINS=24", [](Settings& s) { s.printer_kind = Settings::PrinterKind::twenty_four_pin; }},
        {"/PINS 24/GO",
         [](Settings& s) {
             // A blank in place of '=' also works for /PINS.
             s.printer_kind = Settings::PrinterKind::twenty_four_pin;
             s.go_mode = true;
         }},
        {"/PINS=9", [](Settings&) {}},
        {"/PINS=12", [](Settings&) {}},  // refused
    };
    // A case that fails reports the tail that was given, with the comparison of the whole record.
    for (const TailCase& c : cases) {
        Settings expected = default_settings();
        c.expect(expected);
        EXPECT_EQ(apply_tail(c.tail), expected) << "tail: '" << c.tail << "'";
    }
}

// The same pairing as TailCase, for an argument list as main receives it.
struct ArgsCase {
    std::vector<std::string> args;
    void (*expect)(Settings&);  // edits the defaults into the expected record
};

// Runs what main and the start-up sequence run for the arguments, over
// defaults, in a folder holding "Q3 report.prn".
Settings apply_args(std::vector<std::string> args) {
    // The program name comes first, as in main's argv. The pointers point into args, which
    // outlives every use here.
    std::vector<char*> argv{const_cast<char*>("torvel")};
    for (auto& a : args) argv.push_back(a.data());
    // The tail and the spelling as typed are both built from the same argv. The spelling keeps its
    // case, which print_file_to_open relies on.
    startup_state.command_tail = build_command_tail(static_cast<int>(argv.size()), argv.data());
    command_file_typed = command_file_as_typed(static_cast<int>(argv.size()), argv.data());
    default_settings();
    apply_command_line_options();
    parse_print_file_and_font();
    return settings;
}

// refused_options returns a message naming the refused option, or an empty string when every
// option is accepted. Values with blanks, such as "/PINS= 9 ", are accepted.
TEST(CommandLine, WrongOptionsAreNamed) {
    struct Case {
        const char* tail;
        std::string refused;
    } cases[] = {
        {"R.PRN /TABS=81 /GO", "/TABS=81: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS=-1 /GO", "/TABS=-1: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS=ABC /GO", "/TABS=ABC: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS=2.5", "/TABS=2.5: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS", "/TABS=: tab stops are every 0 to 80 columns"},
        // Trailing text and leading zeros are not a plain number either.
        {"R.PRN /TABS=8X /GO", "/TABS=8X: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS=4ABC", "/TABS=4ABC: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS=0004 /GO", "/TABS=0004: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS=08", "/TABS=08: tab stops are every 0 to 80 columns"},
        {"R.PRN /TABS=800/GO", "/TABS=800: tab stops are every 0 to 80 columns"},
        {"R.PRN /UTF8 /CP437", "/UTF8 and /CP437 together: the file is read one way or the other"},
        {"R.PRN /CP437/UTF8", "/UTF8 and /CP437 together: the file is read one way or the other"},
        {"R.PRN /PINS=12 /GO", "/PINS=12: the printer has 9 or 24 pins"},
        {"R.PRN /PINS=240", "/PINS=240: the printer has 9 or 24 pins"},
        {"R.PRN /PINS=24.0", "/PINS=24.0: the printer has 9 or 24 pins"},
        {"R.PRN /PINS", "/PINS=: the printer has 9 or 24 pins"},
        {"R.PRN /PINS=9PIN/GO", "/PINS=9PIN: the printer has 9 or 24 pins"},
        {"R.PRN /PINS=24/GO", ""},
        {"R.PRN /PINS= 9 /GO", ""},
        {"R.PRN /TABS=0 /UTF8 /GO", ""},
        {"R.PRN /TABS=80/GO", ""},
        {"R.PRN /TABS= 8 /CP437", ""},
        {"R.PRN", ""},
    };
    for (const Case& c : cases) {
        startup_state.command_tail = c.tail;
        EXPECT_EQ(refused_options(), c.refused) << c.tail;
    }
    // Empties the tail so later tests do not see the last case.
    startup_state.command_tail.clear();
}

TEST(CommandLine, ArgumentsGiveSettings) {
    tvtest::TempDir dir;
    // The file must exist so that the name with a blank is taken whole as the print file.
    tvtest::write_file("Q3 report.prn", "x");
    const ArgsCase cases[] = {
        // Malformed options are options, never the font or the file.
        {{"/lm=abc"}, [](Settings& s) { s.left_margin = "   0"; }},
        {{"/lm=1,5"}, [](Settings& s) { s.left_margin = "   1"; }},
        {{"/wm=x"}, [](Settings& s) { s.width_magnification = "1"; }},
        {{"/xyz"}, [](Settings&) {}},
        {{"r.prn/ds/wm==0"},
         [](Settings& s) {
             s.print_file = "R.PRN";
             s.double_strike = "Y";
         }},
        {{"r.prn/"}, [](Settings& s) { s.print_file = "R.PRN"; }},
        {{"r.prn", "/go/x"},
         [](Settings& s) {
             s.print_file = "R.PRN";
             s.go_mode = true;
         }},
        {{"r.prn", "big.fnt"},
         [](Settings& s) {
             s.print_file = "R.PRN";
             s.default_font = "BIG";
         }},
        {{"r.prn", "/go", "big"},
         [](Settings& s) {  // after the options: ignored
             s.print_file = "R.PRN";
             s.go_mode = true;
         }},
        // A name with blanks typed as one argument.
        {{"Q3 report.prn", "/go"},
         [](Settings& s) {
             s.print_file = "Q3 REPORT.PRN";
             s.go_mode = true;
         }},
        {{"Q3 report.prn", "big"},
         [](Settings& s) {
             s.print_file = "Q3 REPORT.PRN";
             s.default_font = "BIG";
         }},
        {{"report.prn big"},
         [](Settings& s) {  // no such file: file and font
             // With no file named "report.prn big", the single argument is split into a file and a
             // font.
             s.print_file = "REPORT.PRN";
             s.default_font = "BIG";
         }},
    };
    for (const ArgsCase& c : cases) {
        Settings expected = default_settings();
        c.expect(expected);
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(apply_args(c.args), expected) << shown;
    }
}

// print_file_to_open gives back the spelling as typed while the settings still name the command
// line's file.
TEST(CommandLine, TheSpellingTypedIsOpenedWhileTheFileIsTheCommandLines) {
    tvtest::TempDir dir;
    tvtest::write_file("Q3 report.prn", "x");
    apply_args({"Q3 report.prn", "/go"});
    EXPECT_EQ(print_file_to_open(), "Q3 report.prn");
    // Once the form names another file, that name is opened as it is stored.
    settings.print_file = "OTHER.PRN";  // chosen on the form
    EXPECT_EQ(print_file_to_open(), "OTHER.PRN");
    apply_args({"/go"});
    // With no file on the command line there is nothing to open, so the result is empty.
    EXPECT_EQ(print_file_to_open(), "");
}

// A refused width or height leaves the values already in the settings, not the defaults. The cases
// above refuse widths outside 3 to 15 and heights other than 0 or 3 to 20.
TEST(CommandLine, RefusedPaperSizeKeepsProfileValue) {
    default_settings();
    settings.paper_width = "14.0";
    settings.paper_height = " 7.0";
    startup_state.command_tail = "/PW=20/PH=1";
    apply_command_line_options();
    EXPECT_EQ(settings.paper_width, "14.0");
    EXPECT_EQ(settings.paper_height, " 7.0");
}

// Naming a file with no font replaces the file but keeps the font already set.
TEST(CommandLine, FileWithoutFontKeepsEarlierFont) {
    default_settings();
    settings.default_font = "BIG";
    settings.print_file = "OTHER.PRN";
    startup_state.command_tail = "REPORT.PRN /DS";
    parse_print_file_and_font();
    EXPECT_EQ(settings.print_file, "REPORT.PRN");
    EXPECT_EQ(settings.default_font, "BIG");
}

// Lower-case arguments are raised to upper case when the tail is built, so they read exactly as
// upper-case ones.
TEST(CommandLine, LowerCaseWorksAsUpperCase) {
    char program[] = "torvel", file[] = "report.prn", font[] = "big", option[] = "/lm=1";
    char* argv[] = {program, file, font, option};
    startup_state.command_tail = build_command_tail(4, argv);
    Settings expected = default_settings();
    expected.print_file = "REPORT.PRN";
    expected.default_font = "BIG";
    expected.left_margin = "   1";
    apply_command_line_options();
    parse_print_file_and_font();
    EXPECT_EQ(settings, expected);
}

// Only an unbroken "/GO" counts as the go request. "/G O" with a blank inside does not.
TEST(CommandLine, GoRequested) {
    startup_state.command_tail = "REPORT.PRN/GO";
    EXPECT_TRUE(go_requested());
    startup_state.command_tail = "REPORT.PRN /G O";
    EXPECT_FALSE(go_requested());
}

}  // namespace
}  // namespace tv
