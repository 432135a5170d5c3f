// The preview and the print engine agree dot for dot: a real print's byte
// stream, run through the preview's printer, strikes every dot exactly
// where the letters of the text, turned sideways, put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/settings.h"
#include "preview/escp.h"
#include "printerport/capture_printer.h"
#include "printing/print_run.h"
#include "support/batch_print.h"
#include "support/font_fixture.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"

namespace {

using tv::preview::Dot;

// One struck dot, keyed by sheet number and then position; the ordering lets the struck and
// expected lists be sorted and compared as multisets, so a dot struck twice must appear twice in
// both.
struct SheetDot {
    int sheet, x, y;
    bool operator<(const SheetDot& o) const { return std::tie(sheet, x, y) < std::tie(o.sheet, o.x, o.y); }
    bool operator==(const SheetDot& o) const = default;
};

// Fifteen rows, which is the letter height H below; the rows after the A's shape are blank except
// the last, so the bottom row of the letter cell is also checked.
const std::vector<std::string> letter_a = {" BBB ", "B   B", "B   B", "BBBBB", "B   B", "B   B", "B   B", "",
                                           "",      "",      "",      "",      "",      "",      "B B B"};
const std::vector<std::string> letter_z = {"BBBBBB", "    B ", "   B  ", "  B   ", " B    ", "BBBBBB"};

// The settings each run changes, kept as the strings the settings take.
struct Job {
    const char* name;
    const char* width_mag;
    const char* height_mag;
    const char* between_letters;
    bool double_strike;
};

TEST(RealPrint, PreviewStrikesEveryDotWhereTheTextPutsIt) {
    const Job jobs[] = {
        {"plain", "1", "1", "1", false},
        {"magnified and spaced", "2", "3", "4", false},
        {"five wide, double strike", "5", "1", "0", true},
    };
    // Each job gets a fresh temporary folder and fresh batch settings, so fonts, print files and
    // settings from an earlier job cannot leak into the next.
    for (const Job& j : jobs) {
        tvtest::TempDir dir;
        auto& screen = tv::use_headless();
        (void)screen;
        auto& printer = tv::use_capture_printer();
        tvtest::use_batch_print_settings();
        tv::settings.strip_high_bit = false;
        tv::settings.width_magnification = j.width_mag;
        tv::settings.height_magnification = j.height_mag;
        tv::settings.between_letters = j.between_letters;
        tv::settings.double_strike = j.double_strike ? "Y" : "N";
        // Ten lines to the page, the N used in the expected layout below.
        tv::settings.lines_per_page = " 10";

        tvtest::FontPicture f{12, 5, 1, 8, 3};
        f.letters['A'] = letter_a;
        f.letters['Z'] = letter_z;
        tvtest::write_file("T.FNT", tvtest::font_bytes(f));
        const std::vector<std::string> text = {"AZ A", "", "ZZA"};
        tvtest::write_file("R.PRN", text[0] + "\r\n" + text[1] + "\r\n" + text[2] + "\r\n");
        ASSERT_EQ(tv::print_without_prompt().outcome, tv::PrintOutcome::printed) << j.name;

        // What the preview's printer strikes.
        std::vector<SheetDot> struck;
        // Dot heights come in finer units than the job's; dividing by units_per_job_unit puts them
        // in the units the expected positions use.
        auto p = tv::preview::make_printer(8.5, 11, [&](const tv::preview::Sheet& s) {
            for (const Dot& d : s.dots) struck.push_back({s.number, d.x, d.y / tv::preview::units_per_job_unit});
        });
        tv::preview::feed_printer(p, printer.bytes.data(), printer.bytes.size());
        tv::preview::finish_printer(p);

        // Where the letters belong: line slot s lies (N - s) line pitches
        // from the left after the blank columns, a letter's bottom row
        // first; letter column m (magnified) is pin m % 7 + 2 of pass
        // m / 7 + 1, and each character position moves the paper on by the
        // letter's width plus the letter spacing.
        const int H = 15, W = 6, N = 10;
        // Only the first character of each setting is read, so these jobs use single-digit
        // magnifications and spacing.
        const int MW = j.width_mag[0] - '0', MH = j.height_mag[0] - '0';
        const int S = j.between_letters[0] - '0';
        const int LH = MH * H, LW = MW * W, LS = 1;
        const int PW = 1020, TM = 60, LM = 108;
        // For the plain job: LH = 15, so B = 1020 - 60 - 10 * 16 = 800 blank columns.
        const int B = PW - TM - N * (LH + LS);
        // Plain job: 3 * 6 + 1 - 1 = 18 units per character position.
        const int advance = 3 * LW + S - 1;
        std::vector<SheetDot> expected;
        for (int s = 1; s <= 3; ++s) {
            const std::string& line = text[static_cast<std::size_t>(s - 1)];
            for (int i = 1; i <= static_cast<int>(line.size()); ++i) {
                // Any letter other than 'A' is drawn as Z; spaces are skipped on the next line
                // before the picture is used.
                const auto& pic = line[static_cast<std::size_t>(i - 1)] == 'A' ? letter_a : letter_z;
                if (line[static_cast<std::size_t>(i - 1)] == ' ') continue;
                for (int r = 1; r <= static_cast<int>(pic.size()); ++r)
                    for (int c = 1; c <= static_cast<int>(pic[static_cast<std::size_t>(r - 1)].size()); ++c) {
                        if (pic[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] != 'B') continue;
                        for (int m = (c - 1) * MW; m < c * MW; ++m)
                            for (int k = (H - r) * MH; k < (H - r + 1) * MH; ++k) {
                                const int x = 12 * (B + (N - s) * (LH + LS) + k);
                                // The same dot: m = 1, y = 108 + 0 + 0 + 3 * 2 = 114.
                                const int y = LM + (i - 1) * advance + 21 * (m / 7) + 3 * (m % 7 + 1);
                                // With double strike, each dot is expected twice, matching the
                                // preview, which lists every strike.
                                for (int strike = 0; strike < (j.double_strike ? 2 : 1); ++strike)
                                    expected.push_back({1, x, y});
                            }
                    }
            }
        }
        std::sort(struck.begin(), struck.end());
        std::sort(expected.begin(), expected.end());
        // The sizes are checked first so a count mismatch is reported plainly before the full
        // comparison.
        EXPECT_EQ(struck.size(), expected.size()) << j.name;
        EXPECT_TRUE(struck == expected) << j.name;
    }
}

}  // namespace
