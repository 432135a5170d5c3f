// The same jobs printed for both kinds of printer, each stream read by the
// preview's interpreter of its kind (as torvel-render and the sheet view
// read it): the same sheets, every dot of the 9-pin print struck by the
// 24-pin printer within 1/180 inch of where the 9-pin printer strikes it,
// and no 24-pin dot farther than that from the 9-pin print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "preview/escp.h"
#include "printerport/capture_printer.h"
#include "printing/print_run.h"
#include "printing/printing_state.h"
#include "support/batch_print.h"
#include "support/font_fixture.h"
#include "support/kind_print.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"

namespace {

namespace pv = tv::preview;
using Kind = tv::Settings::PrinterKind;

using tvtest::shipped;

// A struck dot's place on its sheet in inches: the middle of the round dot
// the preview draws for it (a 9-pin dot is 1/72 inch, a 24-pin one 1/144).
struct Place {
    double x, y;
    bool operator<(const Place& o) const { return x < o.x || (x == o.x && y < o.y); }
    bool operator==(const Place& o) const = default;
};

// A job's sheets: how many, and every dot's place on the paper as it runs
// through the printer (a sheet's places lie its sheets' height below the
// one before), so that a dot that one printer strikes just over the
// perforation and the other just short of it are still side by side.
struct Sheets {
    int count = 0;
    std::vector<Place> places;  // sorted, each once
};

// The job `text` in the shipped `font`, the batch settings changed by
// `change`, printed for a printer of `kind`, and its stream struck by the
// preview's printer of that kind on the job's paper.
Sheets printed_sheets(const std::string& font, const std::string& text, const std::function<void()>& change,
                      Kind kind) {
    const std::string stream = tvtest::kind_stream(font, text, change, kind);

    const pv::Pins pins = kind == Kind::twenty_four_pin ? pv::Pins::twenty_four : pv::Pins::nine;
    const double height = std::stod(tv::settings.paper_height);
    Sheets sheets;
    pv::Printer p = pv::make_printer(
        8.5, height,
        [&](pv::Sheet&& s) {
            const double top = (s.number - 1) * height;
            for (const pv::Dot& d : s.dots)
                sheets.places.push_back({(d.x + pv::dot_width(pins) / 2.0) / pv::x_units_per_inch,
                                         top + (d.y + pv::dot_height2(pins) / 4.0) / pv::y_units_per_inch});
        },
        pv::Strikes::listed, pins);
    pv::feed_printer(p, reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    sheets.count = pv::finish_printer(p);
    EXPECT_TRUE(p.noted.empty()) << p.noted.front();
    std::sort(sheets.places.begin(), sheets.places.end());
    sheets.places.erase(std::unique(sheets.places.begin(), sheets.places.end()), sheets.places.end());
    return sheets;
}

// The distance from `at` to the nearest of `places` (sorted) no farther
// than `reach` across and down; infinity when there is none.
double nearest(const std::vector<Place>& places, Place at, double reach) {
    double best = INFINITY;
    for (auto it = std::lower_bound(places.begin(), places.end(), Place{at.x - reach, -INFINITY});
         it != places.end() && it->x <= at.x + reach;) {
        const double x = it->x;
        for (auto j = std::lower_bound(it, places.end(), Place{x, at.y - reach});
             j != places.end() && j->x == x && j->y <= at.y + reach; ++j)
            best = std::min(best, std::hypot(j->x - at.x, j->y - at.y));
        it = std::lower_bound(it, places.end(), Place{std::nextafter(x, INFINITY), -INFINITY});
    }
    return best;
}

struct Compared {
    long nine_pin_dots = 0;
    long unmatched_nine = 0;  // a 9-pin dot with no 24-pin dot within the limit
    long stray = 0;           // a 24-pin dot farther than the limit from every 9-pin dot
    double worst_nine = 0;    // the farthest 9-pin dot from the 24-pin print, inches
    double worst_stray = 0;   // the farthest 24-pin dot from the 9-pin print, inches
};

// A 9-pin dot is matched by the middle of a 24-pin dot within `limit` of its
// middle. A 24-pin dot is near the 9-pin print when its middle lies within
// `limit` of a 9-pin dot's ink, a round dot 1/72 inch across: the two or
// three 24-pin pins that strike one 9-pin row reach beyond its middle by up
// to half that row.
Compared compare_sheets(const Sheets& nine, const Sheets& wide, double limit) {
    constexpr double nine_pin_radius = 1.0 / 144;
    Compared c;
    const double reach = 2 * limit + nine_pin_radius;
    for (const Place& d : nine.places) {
        ++c.nine_pin_dots;
        const double off = nearest(wide.places, d, reach);
        if (off > limit) ++c.unmatched_nine;
        c.worst_nine = std::max(c.worst_nine, off);
    }
    for (const Place& d : wide.places) {
        const double off = std::max(0.0, nearest(nine.places, d, reach) - nine_pin_radius);
        if (off > limit) ++c.stray;
        c.worst_stray = std::max(c.worst_stray, off);
    }
    return c;
}

struct SameSheets : ::testing::Test {
    tvtest::TempDir dir;
    void SetUp() override { tv::use_headless(); }
};

TEST_F(SameSheets, BothPrintersStrikeTheSameSheets) {
    std::string report = shipped("examples/REPORT.PRN");
    // A long job: page after page of the report's lines on paper whose
    // length is no whole number of 1/180 inch.
    std::string long_job;
    for (int copy = 0; copy < 4; ++copy) long_job += report;
    const struct {
        const char* name;
        const char* font;
        const std::string& text;
        std::function<void()> change;
        int least_sheets;
    } cases[] = {
        {"defaults", "NORMAL", report, [] {}, 2},
        {"magnified, double struck, margins", "NORMAL", report,
         [] {
             tv::settings.width_magnification = "2";
             tv::settings.height_magnification = "3";
             tv::settings.double_strike = "Y";
             tv::settings.left_margin = " 1.3";
             tv::settings.top_margin = "  .7";
             tv::settings.between_letters = "4";
             tv::settings.between_lines = "3";
         },
         2},
        {"a long job", "NARROW", long_job, [] { tv::settings.paper_height = "11.6"; }, 8},
    };
    const double limit = 1.0 / 180 + 1e-9;
    for (const auto& c : cases) {
        const Sheets nine = printed_sheets(c.font, c.text, c.change, Kind::nine_pin);
        const Sheets wide = printed_sheets(c.font, c.text, c.change, Kind::twenty_four_pin);
        EXPECT_GE(nine.count, c.least_sheets) << c.name;
        EXPECT_EQ(wide.count, nine.count) << c.name;
        const Compared d = compare_sheets(nine, wide, limit);
        EXPECT_GT(d.nine_pin_dots, 1000) << c.name;
        EXPECT_EQ(d.unmatched_nine, 0) << c.name << ": worst " << d.worst_nine * 180 << "/180 inch";
        EXPECT_EQ(d.stray, 0) << c.name << ": worst " << d.worst_stray * 180 << "/180 inch";
    }
}

}  // namespace
