/*
 * Tests how page composition turns settings and a font into job geometry, per-letter pass strings,
 * the graphics stream that print_position sends, and the feeds between pages. Each test starts
 * from defaults, a headless screen, a capturing printer, an empty letter cache and paper position
 * zero. open_default_font then writes and opens a font, computes the job geometry and begins the
 * job, in that order. sent() flushes and parses the captured bytes into commands, so each test can
 * check the command kinds, their counts and the paper position the state keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/headless.h"
#include "platform/printer_port.h"
#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "printing/printer_sending.h"
#include "printing/printing_state.h"
#include "support/font_fixture.h"
#include "support/stream_parse.h"
#include "support/temp_dir.h"

namespace {

using tvtest::Command;
using tvtest::parse_stream;

struct Composition : ::testing::Test {
    tvtest::TempDir dir;
    tv::CapturePrinter* printer = nullptr;

    // The settings, letter cache and paper position are shared by all tests, so each one resets
    // them here rather than inherit what an earlier test left behind.
    void SetUp() override {
        tv::use_headless();
        printer = &tv::use_capture_printer();
        tv::apply_defaults();
        tv::empty_letter_cache();
        tv::printing_state.paper_position = 0;
    }
    void TearDown() override { tv::close_font(); }

    // A 12/5/1/8/3 font whose "A" has a dot at the top left and "L" a
    // full first column.
    void open_default_font(int spacing = 1, int cap_width = 5) {
        tvtest::FontPicture f{12, cap_width, spacing, 8, 3};
        f.letters['A'] = {"B"};
        // Fifteen rows of "B" give "L" a dot in the first column of every row, which fills a whole
        // pass string.
        f.letters['L'] = std::vector<std::string>(15, "B");
        tvtest::write_file("T.FNT", tvtest::font_bytes(f));
        // Geometry is computed only after the letters are open, and the job begins only after the
        // geometry is known.
        tv::open_letters(tv::font_path("T"), *tv::read_font_dimensions("T"));
        tv::compute_job_geometry();
        tv::printer_begin_job();
    }

    std::vector<Command> sent() {
        // Flushing first makes sure bytes still buffered for the printer are in the capture before
        // it is parsed.
        tv::flush_printer();
        return parse_stream(std::string(printer->bytes.begin(), printer->bytes.end()));
    }
};

TEST_F(Composition, LinesPerPageMaximum) {
    struct {
        const char *width, *top, *mag, *between;
        int rows, expected;
    } cases[] = {
        {" 8.5", "  .5", "1", "1", 15, 60},  // 960 / 16
        {" 8.5", "  .5", "2", "1", 15, 30},  // 960 / 31
        {"   3", " 2.5", "1", "1", 15, 3},   // 60 / 16
        {"   3", "   5", "1", "1", 15, 1},   // negative width
        {"  15", "   0", "1", "0", 1, 120},  // 1800 lines fit
    };
    // Each expected count is the text columns divided by one line's height, which is rows times
    // magnification plus between_lines. For example, 15 * 2 + 1 = 31 and 960 / 31 = 30; the
    // negative width still yields 1.
    for (const auto& c : cases) {
        tv::settings.paper_width = c.width;
        tv::settings.top_margin = c.top;
        tv::settings.height_magnification = c.mag;
        tv::settings.between_lines = c.between;
        EXPECT_EQ(tv::lines_per_page_maximum(c.rows), c.expected) << c.width << " " << c.top;
    }
}

TEST_F(Composition, DefaultGeometry) {
    open_default_font();
    EXPECT_EQ(tv::printing_state.job.paper_width, 1020);
    EXPECT_EQ(tv::printing_state.job.top_margin, 60);
    EXPECT_EQ(tv::printing_state.job.paper_height, 2376);
    EXPECT_EQ(tv::printing_state.job.left_margin, 108);
    EXPECT_EQ(tv::printing_state.job.text_columns, 960);
    EXPECT_EQ(tv::printing_state.job.blank_columns, 0);
    EXPECT_EQ(tv::printing_state.job.letter_width, 6);
    EXPECT_EQ(tv::printing_state.job.passes, 1);
    // A letter width of 6 is the cap width 5 plus the spacing 1, so one pass is enough, and its
    // feed is the first command's count.
    EXPECT_EQ(tv::pass_feed(1), 18);

    const std::vector<std::string> lines = {"A"};
    ASSERT_TRUE(tv::print_position(lines, 1, nullptr, nullptr));
    const auto cmds = sent();
    ASSERT_EQ(tvtest::kinds(cmds), "SGrl");
    EXPECT_EQ(cmds[0].n, 18);
    ASSERT_EQ(cmds[1].data.size(), 960u);
    // Line 1 is last in the graphics line; its letter's bottom row first, so
    // the top row's dot is the 15th byte of the last 16 (15 rows + 1 spacing).
    std::string expected(960, '\0');
    // The last 16-byte slot starts at 944, and the top row is its 15th byte, so the dot is at
    // index 958.
    expected[960 - 16 + 14] = 64;
    EXPECT_EQ(cmds[1].data, expected);
    // One printed position moves the paper by exactly one pass feed.
    EXPECT_EQ(tv::printing_state.paper_position, 18);
}

TEST_F(Composition, WidthMagnificationDoublesColumnsAcrossTwoPasses) {
    tv::settings.width_magnification = "2";
    open_default_font();
    EXPECT_EQ(tv::printing_state.job.letter_width, 12);
    EXPECT_EQ(tv::printing_state.job.passes, 2);
    const auto& passes = tv::pass_strings('L');
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], std::string(15, 64 | 32));  // one letter column on two pins
    EXPECT_EQ(passes[1], std::string(15, 0));
    const std::vector<std::string> lines = {"L"};
    tv::print_position(lines, 1, nullptr, nullptr);
    const auto cmds = sent();
    ASSERT_EQ(tvtest::kinds(cmds), "SGrlSrl");  // the second pass has no dot
    EXPECT_EQ(cmds[0].n, 21);
    EXPECT_EQ(cmds[4].n, 3 * 5 + 1 - 1);
}

TEST_F(Composition, EmptyLastPassWhenLetterWidthIsAMultipleOfSeven) {
    tv::settings.width_magnification = "2";
    tv::settings.between_letters = "3";
    open_default_font(2);  // W = 7, LW = 14
    // Three passes are counted even though the third carries no dot.
    EXPECT_EQ(tv::printing_state.job.passes, 3);
    EXPECT_EQ(tv::pass_feed(1), 21);
    EXPECT_EQ(tv::pass_feed(2), 21);
    EXPECT_EQ(tv::pass_feed(3), 2);  // S - 1
    EXPECT_EQ(tv::pass_strings('L')[2], std::string(15, 0));
}

TEST_F(Composition, NoLetterSpacingNeverFeedsBackwards) {
    tv::settings.between_letters = "0";
    open_default_font(2);  // LW = 7, P = 2, last feed would be -1
    EXPECT_EQ(tv::pass_feed(1), 20);
    // The last feed is held at zero where the arithmetic gives -1.
    EXPECT_EQ(tv::pass_feed(2), 0);
}

TEST_F(Composition, HeightMagnificationRepeatsEachByte) {
    tv::settings.height_magnification = "3";
    tv::settings.lines_per_page = " 20";
    open_default_font();
    const std::string& pass = tv::pass_strings('A')[0];
    // 15 rows, each repeated 3 times, give 45 bytes.
    ASSERT_EQ(pass.size(), 45u);
    EXPECT_EQ(pass.substr(42), std::string(3, 64));  // the top row, last, three times
    // Only the top row has a dot, so the first 14 * 3 = 42 bytes are zero.
    EXPECT_EQ(pass.find_first_not_of('\0'), 42u);
}

TEST_F(Composition, BlankPassAndDoubleStrike) {
    tv::settings.double_strike = "Y";
    open_default_font();
    tv::print_position({"A"}, 1, nullptr, nullptr);
    tv::print_position({"A"}, 2, nullptr, nullptr);  // past the line's end: blank
    const auto cmds = sent();
    // Double strike sends the graphics line twice in one position; a position past the line's end
    // sends no graphics.
    EXPECT_EQ(tvtest::kinds(cmds),
              "SGrGrl"
              "Srrl");
}

TEST_F(Composition, HighBitStripping) {
    tv::settings.strip_high_bit = true;
    open_default_font();
    tv::print_position({std::string(1, static_cast<char>('A' + 128))}, 1, nullptr, nullptr);
    const auto cmds = sent();
    ASSERT_EQ(tvtest::kinds(cmds), "SGrl");
    // With the high bit cleared, the byte lands at 958, where a plain "A" puts its dot.
    EXPECT_EQ(cmds[1].data[960 - 2], 64);
}

TEST_F(Composition, AdvanceWrapsTextLongerThanASheet) {
    open_default_font();
    tv::printing_state.paper_position = 3564;  // 1.5 sheets
    tv::advance_to_next_page();
    const auto cmds = sent();
    // From 3564, half a sheet, 1188, remains to the next sheet boundary at 4752.
    EXPECT_EQ(tvtest::total_feed(cmds), 2376 - 1188);
    EXPECT_EQ(cmds.back().kind, 'S');
    EXPECT_EQ(cmds.back().n, 21);
    EXPECT_EQ(tv::printing_state.paper_position, 0);
    // Steps of 50 first, then 10, then 1.
    int last = 1000;
    for (const auto& c : cmds)
        if (c.kind == 'S' && c.n != 21) {
            EXPECT_LE(c.n, last);
            last = c.n;
        }
}

TEST_F(Composition, PaperHeightZeroEndsWithFormFeedButMarginStillFeeds) {
    tv::settings.paper_height = "   0";
    open_default_font();
    tv::move_to_left_margin();
    EXPECT_EQ(tv::printing_state.paper_position, 108);
    tv::printing_state.paper_position = 500;
    tv::advance_to_next_page();
    const auto cmds = sent();
    // With no paper height, only the 108 margin is fed; the page ends with a form feed instead of
    // feeding from 500.
    EXPECT_EQ(tvtest::total_feed(cmds), 108);
    EXPECT_EQ(cmds.back().kind, 'f');
    EXPECT_EQ(tv::printing_state.paper_position, 0);
}

}  // namespace
