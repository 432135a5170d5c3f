// An outside reference for the printer's geometry: ghostscript's own
// dot-matrix drivers turn a page of bars at known inches into the streams
// of a 9-pin and a 24-pin printer (their own commands, densities and paper
// steps), and the preview must strike the bars where PostScript put them,
// within a dot, reading each stream as the kind of printer it is for;
// torvel-render, told the kind, draws the same dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "preview/braille.h"
#include "preview/escp.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace tv::preview {
namespace {

// A Letter page: a bar 1/2 inch wide from 1 inch across and 2 inches down
// to 4 inches down, and one 2 inches long from 4 inches across and 5 down,
// 1/4 inch high. PostScript's origin is the page's bottom left corner.
constexpr const char* bars_ps =
    "%!PS\n"
    "<< /PageSize [612 792] >> setpagedevice 0 setgray\n"
    "72 504 moveto 0 144 rlineto 36 0 rlineto 0 -144 rlineto closepath fill\n"
    "288 414 moveto 144 0 rlineto 0 18 rlineto -144 0 rlineto closepath fill\n"
    "showpage\n";

struct Box {
    double left, top, right, bottom;  // inches from the sheet's top left corner
};

const Box bars[] = {{1, 2, 1.5, 4}, {4, 5, 6, 5.25}};

struct Reference {
    const char* device;  // ghostscript's options
    Pins kind;
    int dpi_x, dpi_y;  // the driver's dots
    // Where the driver's first dot lies on the sheet: its margins, which
    // its stream leaves to the printer's first position. The epson driver
    // keeps 60 of its dots at the left and 29 rows at the top whatever its
    // resolution; eps9high its 0.2 inch at the left; lq850 none.
    double origin_x, origin_y;
};

const Reference references[] = {
    {"-sDEVICE=epson -r240x72", Pins::nine, 240, 72, 60.0 / 240, 29.0 / 72},
    {"-sDEVICE=eps9high", Pins::nine, 240, 216, 0.2, 0},
    {"-sDEVICE=epson -r180x180", Pins::twenty_four, 180, 180, 60.0 / 180, 29.0 / 180},
    {"-sDEVICE=epson -r120x60", Pins::twenty_four, 120, 60, 60.0 / 120, 29.0 / 60},
    {"-sDEVICE=lq850", Pins::twenty_four, 360, 360, 0, 0},
};

TEST(OutsideReference, GhostscriptsDotMatrixStreamsStrikeTheBarsWherePostScriptPutThem) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ghostscript";
    tvtest::TempDir dir;
    tvtest::write_file("BARS.PS", bars_ps);
    for (const Reference& r : references) {
        SCOPED_TRACE(r.device);
        const std::string gs = std::string("gs -q -dSAFER -dBATCH -dNOPAUSE ") + r.device +
                               " -sOutputFile=BARS.PRN BARS.PS >/dev/null 2>&1";
        ASSERT_EQ(std::system(gs.c_str()), 0);
        const std::string stream = tvtest::read_file("BARS.PRN");
        std::vector<std::vector<Dot>> sheets;
        Printer p = make_printer(
            8.5, 11, [&](Sheet&& s) { sheets.push_back(std::move(s.dots)); }, Strikes::listed, r.kind);
        feed_printer(p, reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
        finish_printer(p);
        EXPECT_EQ(take_notes(p), std::vector<std::string>{});
        ASSERT_EQ(sheets.size(), 1u);

        // Each bar's dots: where the first and the last strike, the last
        // one's square reaching a driver's dot further.
        for (const Box& bar : bars) {
            const double ox = r.origin_x, oy = r.origin_y;
            Box got{1e9, 1e9, -1e9, -1e9};
            int dots = 0;
            for (const Dot& d : sheets[0]) {
                const double x = double(d.x) / x_units_per_inch, y = double(d.y) / y_units_per_inch;
                if (x + ox < bar.left - 0.25 || x + ox > bar.right + 0.25 || y + oy < bar.top - 0.25 ||
                    y + oy > bar.bottom + 0.25)
                    continue;
                ++dots;
                got.left = std::min(got.left, x);
                got.top = std::min(got.top, y);
                got.right = std::max(got.right, x + 1.0 / r.dpi_x);
                got.bottom = std::max(got.bottom, y + 1.0 / r.dpi_y);
            }
            ASSERT_GT(dots, 0);
            // Within a dot of the driver, or of the printer's pins.
            const double across = 1.0 / r.dpi_x + 1e-9;
            const double down = 1.0 / std::min(r.dpi_y, r.kind == Pins::nine ? 72 : 180) + 1e-9;
            EXPECT_NEAR(got.left, bar.left - ox, across) << "bar at " << bar.left << ", " << bar.top;
            EXPECT_NEAR(got.right, bar.right - ox, across) << "bar at " << bar.left << ", " << bar.top;
            EXPECT_NEAR(got.top, bar.top - oy, down) << "bar at " << bar.left << ", " << bar.top;
            EXPECT_NEAR(got.bottom, bar.bottom - oy, down) << "bar at " << bar.left << ", " << bar.top;
        }

        // torvel-render, told the kind, strikes the same dots.
        const std::string braille =
            tvtest::command_output(std::string(TORVEL_BINARY_DIR) + "/torvel-render BARS.PRN - --braille --pins " +
                                   (r.kind == Pins::nine ? "9" : "24"));
        EXPECT_EQ(braille, braille_text(dot_grid(sheets[0], p.sheet_width, p.sheet_height, r.kind)));
    }
}

}  // namespace
}  // namespace tv::preview
