#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/settings.h"
#include "platform/headless.h"
#include "platform/printer_port.h"
#include "printing/print_run.h"
#include "support/batch_print.h"
#include "support/environment_guard.h"
#include "support/font_fixture.h"
#include "support/temp_dir.h"

namespace {

struct SheetOverrun : ::testing::Test {
    tvtest::TempDir dir;
    // Only the fonts of the test's folder: NARROW is offered when it
    // exists, and the shipped fonts beside the program must not count.
    tvtest::EnvironmentGuard fonts{"TORVEL_FONTS", (dir.path / "installed").string()};

    void SetUp() override {
        std::filesystem::create_directory(dir.path / "installed");
        tv::use_headless();
        tv::use_capture_printer();
        tvtest::use_batch_print_settings();     // 11-inch sheet, half-inch left margin
        tvtest::FontPicture f{12, 5, 1, 8, 3};  // 6 columns: 18/216 inch a letter
        for (int c = 33; c <= 126; ++c) f.letters[c] = {"B"};
        tvtest::write_file("T.FNT", tvtest::font_bytes(f));
    }

    tv::PrintResult print(const std::string& text) {
        tvtest::write_file("R.PRN", text);
        return tv::print_without_prompt();
    }
};

std::string x(int n) { return std::string(static_cast<std::size_t>(n), 'X'); }

TEST_F(SheetOverrun, LinesThatFitSayNothing) {
    // 108 + 126 * 18 = 2376: the last letter ends at the sheet's end;
    // blanks past it print nothing.
    const auto result = print(x(126) + "    \r\n");
    EXPECT_EQ(result.outcome, tv::PrintOutcome::printed);
    EXPECT_EQ(result.overrun, "");
}

TEST_F(SheetOverrun, TheClosingLineCountsTheLinesAndSaysWhatFits) {
    const std::string text = x(126) + "\r\n" + x(127) + "\r\n" + x(130) + "  \r\n";
    EXPECT_EQ(print(text).overrun,
              "2 lines run past the end of the sheet (the longest, 130 characters, ends "
              "11.34 inches down the 11-inch sheet); to fit: /LM=.16 or /PH=12.");
    tvtest::FontPicture narrow{8, 4, 1, 5, 2};
    tvtest::write_file("NARROW.FNT", tvtest::font_bytes(narrow));
    EXPECT_EQ(print(text).overrun,
              "2 lines run past the end of the sheet (the longest, 130 characters, ends "
              "11.34 inches down the 11-inch sheet); to fit: /LM=.16, /PH=12 or the font NARROW.");
}

TEST_F(SheetOverrun, OnlyWhatHelpsIsOffered) {
    tvtest::write_file("NARROW.FNT", tvtest::font_bytes(tvtest::FontPicture{8, 4, 1, 5, 2}));
    // 300 letters take 25 inches: no margin, paper or font makes that fit.
    EXPECT_EQ(print(x(300) + "\r\n").overrun,
              "1 line runs past the end of the sheet (the longest, 300 characters, ends "
              "25.5 inches down the 11-inch sheet).");
    // Already in NARROW, it is not offered again.
    tv::settings.default_font = "NARROW";
    EXPECT_EQ(print(x(155) + "\r\n").overrun,
              "1 line runs past the end of the sheet (the longest, 155 characters, ends "
              "11.27 inches down the 11-inch sheet); to fit: /LM=.23 or /PH=12.");
}

// Lines that do not fit the sheet in other ways, each told with a fix the
// command line accepts.
TEST_F(SheetOverrun, LinesBeforeTheSheetAndPaperTooNarrowAreTold) {
    struct Case {
        const char* what;
        std::string left_margin, paper_width, paper_height, text, said;
    } cases[] = {
        {"a left margin below 0: the text begins on the sheet before", " -.5", " 8.5", "11.0",
         "X\r\n      X\r\n\r\n",  // the second line's letter lies at the top of the sheet
         "1 line begins .5 inches before the top of the sheet and crosses the perforation (the left "
         "margin is below 0); to fit: /LM=0."},
        {"paper too narrow for one line", "  .5", "   0", "11.0", "A\r\nB\r\nC\r\n",
         "Not even one line fits across the 0-inch paper (a line takes .14 inches): each sheet holds "
         "one line, running past its side; to fit: /PW=3."},
        {"paper just wide enough", "  .5", " .14", "11.0", "A\r\n", ""},
        {"a short sheet is never answered with a paper the command line refuses", "  .5", " 8.5", " 1.4",
         x(20) + "\r\n",
         "1 line runs past the end of the sheet (the longest, 20 characters, ends 2.17 inches down the "
         "1.4-inch sheet); to fit: /PH=3."},
    };
    for (const Case& c : cases) {
        tvtest::use_batch_print_settings();
        tv::settings.left_margin = c.left_margin;
        tv::settings.paper_width = c.paper_width;
        tv::settings.paper_height = c.paper_height;
        const tv::PrintResult result = print(c.text);
        EXPECT_EQ(result.outcome, tv::PrintOutcome::printed) << c.what;
        EXPECT_EQ(result.overrun, c.said) << c.what;
    }
}

TEST_F(SheetOverrun, PaperEndedByFormFeedsHasNoKnownEnd) {
    tv::settings.paper_height = "   0";
    EXPECT_EQ(print(x(300) + "\r\n").overrun, "");
}

}  // namespace
