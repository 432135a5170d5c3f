// A sheet's graphics lines as the vector PDF draws them: blank columns at
// either end left out, lines struck on one track merged into one,
// and the pins past a sheet's end noted on the next sheet.
#include "preview/pin_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "preview/escp.h"

namespace tv::preview {
namespace {

using Columns = std::vector<std::uint16_t>;

TEST(PinLines, BlankEndsAreLeftOutAndRepeatsKeptOnce) {
    PinLines s;
    const Columns line = {0, 0, 0x100, 0, 0x3, 0};
    add_pin_line(s, 100, 7, 12, line.data(), line.size());
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].x, 124);  // two blank columns of 12 later
    EXPECT_EQ(s.lines[0].count, 3u);
    EXPECT_EQ(Columns(s.columns.begin(), s.columns.end()), (Columns{0x100, 0, 0x3}));
    add_pin_line(s, 100, 7, 12, line.data(), line.size());  // double strike
    EXPECT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.columns.size(), 3u);
    const struct {
        std::int32_t x, y, step;
        unsigned pins;
    } others[] = {{101, 7, 12, 0x1FF}, {100, 8, 12, 0x1FF}, {100, 7, 6, 0x1FF}, {100, 7, 12, 0x100}};
    for (const auto& o : others) add_pin_line(s, o.x, o.y, o.step, line.data(), line.size(), o.pins);
    // Moved off the grid, lower, or denser: new lines; fewer pins on the
    // same track: no new ink.
    EXPECT_EQ(s.lines.size(), 4u);
    EXPECT_EQ(s.columns.size(), 12u);
    add_pin_line(s, 0, 0, 12, line.data(), line.size(), 0x0F0);  // masked to nothing
    EXPECT_EQ(s.lines.size(), 4u);
}

// Strikes on one track (the quoted stream: one line struck again and again
// with other columns, a little further on or back) make one line holding
// every pin struck at each place, and the columns kept stay within twice
// the track's length however many strikes there are.
TEST(PinLines, StrikesOnATrackAreMergedIntoOneLine) {
    PinLines s;
    std::mt19937 random(5);
    std::vector<std::uint16_t> want(1100, 0);  // from x = 0, every 12
    for (int k = 0; k < 3000; ++k) {
        const int shift = int(random() % 40);
        Columns line(1020);
        for (auto& c : line) c = static_cast<std::uint16_t>(random() & random() & 0x1FF);
        add_pin_line(s, 12 * shift, 30, 12, line.data(), line.size());
        for (std::size_t i = 0; i < line.size(); ++i) want[std::size_t(shift) + i] |= line[i];
    }
    ASSERT_EQ(s.lines.size(), 1u);
    const PinLine& l = s.lines[0];
    EXPECT_LE(s.columns.size(), 2 * want.size());
    const auto first = std::size_t(l.x / 12);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::uint16_t got = i >= first && i < first + l.count ? s.columns[l.first + i - first] : 0;
        ASSERT_EQ(got, want[i]) << i;
    }
}

TEST(PinLines, ThePrinterSplitsALineAtTheSheetsEnd) {
    std::vector<Sheet> sheets;
    Printer p = make_printer(
        1, 1, [&](Sheet&& s) { sheets.push_back(std::move(s)); }, Strikes::traced);
    // 206 of 216 rows down: pins 1 to 4 on sheet 1, 5 to 9 on sheet 2.
    const std::uint8_t stream[] = {27, 'J', 206, 27, '^', 0,    2,  0,  0xFF, 0x80, 0x80, 0x00,
                                   13, 27,  'L', 1,  0,   0x80, 13, 27, 'L',  1,    0,    0x80};
    feed_printer(p, stream, sizeof stream);
    EXPECT_EQ(finish_printer(p), 2);
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_EQ(sheets[0].lines.lines.size(), 2u);  // the one-dot line struck twice, kept once
    EXPECT_EQ(sheets[0].lines.lines[0].y, 206 * units_per_job_unit);
    EXPECT_EQ(sheets[0].lines.columns[0], 0x1E0);
    EXPECT_EQ(sheets[0].lines.lines[0].count, 2u);
    ASSERT_EQ(sheets[1].lines.lines.size(), 1u);
    EXPECT_EQ(sheets[1].lines.lines[0].y, (206 - 216) * units_per_job_unit);
    EXPECT_EQ(sheets[1].lines.lines[0].count, 1u);  // the second column's pin 1 stays above
    EXPECT_EQ(sheets[1].lines.columns[0], 0x01F);
}

// The dots a sheet's lines draw, each once, in order.
std::vector<std::tuple<int, int>> drawn(const PinLines& s) {
    std::vector<std::tuple<int, int>> dots;
    for (const PinLine& l : s.lines)
        for (std::uint32_t i = 0; i < l.count; ++i)
            for (int k = 0; k < pin_count; ++k)
                if (s.columns[l.first + i] & (0x100u >> k))
                    dots.emplace_back(l.x + static_cast<int>(i) * l.step, l.y + k * pin_pitch);
    std::sort(dots.begin(), dots.end());
    dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
    return dots;
}

TEST(PinLines, RandomBytesDrawTheListedDots) {
    std::mt19937 random(18);
    std::size_t dots = 0;
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<std::uint8_t> stream(20000);
        for (auto& b : stream) b = static_cast<std::uint8_t>(random());
        const double width = 1 + trial % 4, height = trial % 3;
        std::vector<std::vector<std::tuple<int, int>>> listed, traced;
        Printer l = make_printer(width, height, [&](Sheet&& s) {
            std::vector<std::tuple<int, int>> dots;
            for (const Dot& d : s.dots) dots.emplace_back(d.x, d.y);
            std::sort(dots.begin(), dots.end());
            dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
            listed.push_back(dots);
        });
        Printer t = make_printer(
            width, height, [&](Sheet&& s) { traced.push_back(drawn(s.lines)); }, Strikes::traced);
        // In pieces, so that commands and lines are split across calls.
        for (std::size_t at = 0; at < stream.size(); at += 7) {
            const std::size_t n = std::min<std::size_t>(7, stream.size() - at);
            feed_printer(l, stream.data() + at, n);
            feed_printer(t, stream.data() + at, n);
        }
        EXPECT_EQ(finish_printer(t), finish_printer(l)) << trial;
        EXPECT_TRUE(traced == listed) << trial;
        for (const auto& sheet : listed) dots += sheet.size();
    }
    EXPECT_GT(dots, 1000u);
}

}  // namespace
}  // namespace tv::preview
