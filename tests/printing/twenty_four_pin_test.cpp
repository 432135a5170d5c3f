#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "base/settings.h"
#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "printing/pin_heads.h"
#include "printing/print_run.h"
#include "printing/printing_state.h"
#include "support/batch_print.h"
#include "support/dot_sheet.h"
#include "support/font_fixture.h"
#include "support/kind_print.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"

namespace {

using Kind = tv::Settings::PrinterKind;

using tvtest::shipped;

// The bit of pin m (0 the top) of a 24-pin column.
bool pin(const std::string& column, int m) {
    return static_cast<unsigned char>(column[static_cast<std::size_t>(m / 8)]) & (0x80 >> (m % 8));
}

// Every 9-pin row the page strikes (bits 64 to 1) becomes 2 or 3 adjacent
// pins, 3 and 2 in turn, the rows' pins touching and never shared, and
// their middle within half a 24-pin pitch of the row's place, whatever
// the head offset.
TEST(PinHeads, EachRowIsTwoOrThreePinsInTurn) {
    for (int offset = -3; offset <= 2; ++offset) {
        int previous_last = -1, previous_count = 0;
        for (int k = 1; k <= 7; ++k) {
            std::string line;
            const char byte = static_cast<char>(0x80 >> k);
            tv::append_24_pin_line(line, &byte, 1, offset);
            ASSERT_EQ(line.size(), 8u);
            EXPECT_EQ(line.substr(0, 5), std::string({27, '*', 33, 1, 0}));
            const std::string column = line.substr(5);
            int first = -1, last = -1;
            for (int m = 0; m < 24; ++m)
                if (pin(column, m)) {
                    if (first < 0) first = m;
                    EXPECT_TRUE(last < 0 || last == m - 1) << "offset " << offset << " row " << k;
                    last = m;
                }
            const int count = last - first + 1;
            EXPECT_TRUE(count == 2 || count == 3) << "offset " << offset << " row " << k;
            if (previous_last >= 0) {
                EXPECT_EQ(first, previous_last + 1) << "offset " << offset << " row " << k;
                EXPECT_EQ(count + previous_count, 5) << "offset " << offset << " row " << k;
            }
            // In 1/1080 inch: pins 6 apart, rows 15, the row `offset` lower.
            const int twice_middle = 6 * (first + last);
            const int twice_row = 2 * (offset + 15 * k);
            EXPECT_LE(std::abs(twice_middle - twice_row), 6) << "offset " << offset << " row " << k;
            previous_last = last;
            previous_count = count;
        }
        // The whole column: the seven rows' pins together, 17 or 18.
        std::string line;
        const char full = 0x7F;
        tv::append_24_pin_line(line, &full, 1, offset);
        int pins = 0;
        for (int m = 0; m < 24; ++m) pins += pin(line.substr(5), m);
        EXPECT_TRUE(pins == 17 || pins == 18) << offset;
    }
}

TEST(PinHeads, PaperPlacesAreTheNearestAndFeedsSplitAt255) {
    const struct {
        std::int64_t travel, place;
    } places[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {6, 5}, {9, 8}, {2376, 1980}, {2506, 2088}, {2506000, 2088333}};
    for (const auto& p : places) {
        EXPECT_EQ(tv::nearest_180(p.travel), p.place) << p.travel;
        const int offset = tv::head_offset(p.travel, p.place);
        EXPECT_GE(offset, -3) << p.travel;
        EXPECT_LE(offset, 2) << p.travel;
    }
    std::string feed;
    tv::append_feed_180(feed, 600);
    EXPECT_EQ(feed, std::string({27, 'J', static_cast<char>(255), 27, 'J', static_cast<char>(255), 27, 'J', 90}));
    feed.clear();
    tv::append_feed_180(feed, 0);
    EXPECT_EQ(feed, "");
}

struct TwentyFourPin : ::testing::Test {
    tvtest::TempDir dir;

    void SetUp() override { tv::use_headless(); }

    // The stream of the job `text` in `font` (a shipped one), the settings
    // of the batch tests changed by `change`, for a printer of `kind`.
    std::string stream(const std::string& font, const std::string& text, const std::function<void()>& change,
                       Kind kind) {
        return tvtest::kind_stream(font, text, change, kind);
    }
};

// The same job on both printers: every 9-pin dot struck by 24-pin pins
// within 1/180 inch of it, no pin anywhere else, the paper ending where
// the 9-pin paper ends (so the same sheets, none drifting), the same form
// feeds.
TEST_F(TwentyFourPin, EveryDotWhereTheNinePinPrintPutsIt) {
    // The example report's first 70 lines: two pages of 40 lines, or one
    // of 60 and a short one.
    std::string report = shipped("examples/REPORT.PRN");
    std::size_t end = 0;
    for (int line = 0; line < 70; ++line) end = report.find('\n', end) + 1;
    report.resize(end);
    const struct {
        const char* name;
        const char* font;
        std::function<void()> change;
        double sheet_inches;  // 0: form feeds
    } cases[] = {
        {"defaults", "NORMAL", [] {}, 11},
        {"narrow on 14-inch paper", "NARROW", [] { tv::settings.paper_height = "  14"; }, 14},
        {"magnified, double struck, margins", "NORMAL",
         [] {
             tv::settings.width_magnification = "2";
             tv::settings.height_magnification = "3";
             tv::settings.double_strike = "Y";
             tv::settings.left_margin = " 1.3";
             tv::settings.top_margin = "  .7";
             tv::settings.between_letters = "4";
             tv::settings.between_lines = "3";
         },
         11},
        {"letters struck over each other, no spacing", "BOLD", [] { tv::settings.between_letters = "0"; }, 11},
        {"paper of no whole 1/36 inch, large letters", "LARGE",
         [] {
             tv::settings.paper_height = "12.3";
             tv::settings.width_magnification = "5";
         },
         12.3},
        {"pages ended by form feed, from page 2", "NORMAL",
         [] {
             tv::settings.paper_height = "   0";
             tv::settings.start_page = " 2";
             tv::settings.lines_per_page = " 40";
         },
         0},
    };
    for (const auto& c : cases) {
        const tvtest::DotSheet nine = tvtest::read_dots(stream(c.font, report, c.change, Kind::nine_pin), 9);
        const tvtest::DotSheet wide = tvtest::read_dots(stream(c.font, report, c.change, Kind::twenty_four_pin), 24);
        const tvtest::DotComparison d = tvtest::compare_dots(nine, wide);
        EXPECT_GT(d.nine_pin_dots, 1000) << c.name;
        EXPECT_EQ(d.unmatched_nine, 0) << c.name;
        EXPECT_EQ(d.far_off, 0) << c.name << ": worst " << d.worst << "/1080 inch";
        EXPECT_EQ(d.stray, 0) << c.name;
        EXPECT_LE(std::abs(wide.end - nine.end), tvtest::per_180 / 2) << c.name;
        EXPECT_EQ(wide.form_feeds, nine.form_feeds) << c.name;
        if (c.sheet_inches > 0) {
            const auto sheet = static_cast<std::int64_t>(c.sheet_inches * 216 + 0.5) * tvtest::per_216;
            EXPECT_EQ(nine.end % sheet, 0) << c.name;
            EXPECT_EQ((wide.end + sheet / 2) / sheet, nine.end / sheet) << c.name;
        }
    }
}

// A thousand pages on paper whose length is no whole number of 1/180
// inch: each sheet's end falls between two 24-pin steps, and the job still
// ends within half a step of where the 9-pin job ends.
TEST_F(TwentyFourPin, AThousandPagesEndWhereTheNinePinJobEnds) {
    std::string text;
    for (int page = 1; page <= 1000; ++page) text += "PAGE " + std::to_string(page) + "\r\n";
    const auto change = [] {
        tv::settings.paper_height = "11.6";
        tv::settings.lines_per_page = "  1";
    };
    const std::string nine_stream = stream("NORMAL", text, change, Kind::nine_pin);
    const std::string wide_stream = stream("NORMAL", text, change, Kind::twenty_four_pin);
    const tvtest::DotSheet nine = tvtest::read_dots(nine_stream, 9);
    const tvtest::DotSheet wide = tvtest::read_dots(wide_stream, 24);
    EXPECT_EQ(nine.end, 1000 * 2506 * tvtest::per_216);
    EXPECT_LE(std::abs(wide.end - nine.end), tvtest::per_180 / 2);
    const tvtest::DotComparison d = tvtest::compare_dots(nine, wide);
    EXPECT_EQ(d.unmatched_nine + d.far_off + d.stray, 0) << "worst " << d.worst << "/1080 inch";
}

// What a 24-pin printer is sent: its images and paper feeds only, the
// page's own commands and the job's strings as for 9 pins.
TEST_F(TwentyFourPin, OnlyCommandsBothTwentyFourPinFamiliesAccept) {
    const std::string s = stream(
        "NORMAL", "AB\r\n",
        [] {
            tv::settings.printer_init = "<ESC>@";
            tv::settings.printer_term = "<FF>";
        },
        Kind::twenty_four_pin);
    EXPECT_EQ(s.substr(0, 9), std::string({24, 127, 27, '@', 27, 'U', 1, 27, 'O'}));
    EXPECT_EQ(s.substr(s.size() - 5), std::string({27, '2', 27, '2', 12}));
    std::size_t images = 0;
    for (std::size_t i = 9; i < s.size() - 5;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 13) {
            ++i;
            continue;
        }
        ASSERT_EQ(c, 27) << "at " << i;
        if (s[i + 1] == 'J') {
            ASSERT_GT(static_cast<unsigned char>(s[i + 2]), 0) << "at " << i;
            i += 3;
            continue;
        }
        ASSERT_EQ(s.substr(i + 1, 2), std::string({'*', 33})) << "at " << i;
        const std::size_t n = static_cast<unsigned char>(s[i + 3]) + 256u * static_cast<unsigned char>(s[i + 4]);
        EXPECT_EQ(n, 1020u - 60u);  // the paper's width less the top margin, as for 9 pins
        i += 5 + 3 * n;
        ++images;
    }
    EXPECT_EQ(images, 2u);  // one a character position
}

}  // namespace
