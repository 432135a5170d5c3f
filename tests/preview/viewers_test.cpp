// Every PDF viewer people use draws the vector preview's dots where the
// printer strikes them. Ghostscript, poppler (pdftoppm), cairo (pdftocairo)
// and mupdf each render the PDF at a resolution whose pixels are finer than
// the printer's steps across and along the sheet, and each page is compared
// with the dots the printer lists for its sheet, every dot an ellipse of
// the pin's size: a pixel well inside a dot must be inked, and one well
// outside every dot must be white. A column drawn one step astray, a dot
// drawn a pixel short, or a run of dots left out shows as pixels of either
// kind. The invisible text laid over the printed letters draws nothing.
// Renderers that are not installed are passed by.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/headless.h"
#include "platform/printer_port.h"
#include "preview/escp.h"
#include "preview/preview.h"
#include "printing/print_run.h"
#include "support/batch_print.h"
#include "support/pbm.h"
#include "support/temp_dir.h"
#include "support/vector_preview.h"

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tvtest::have;
using tvtest::read_file;
using Fixture = tvtest::StreamFixture;

struct Image {
    int width = 0, height = 0;
    std::vector<bool> ink;
};

// A PNG of one bit (or of grey, read as ink below the middle) read back.
Image read_png(const std::string& name) {
    Image im;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, name.c_str())) return im;
    png.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, grey.data(), 0, nullptr)) return im;
    im.width = static_cast<int>(png.width);
    im.height = static_cast<int>(png.height);
    im.ink.resize(grey.size());
    for (std::size_t i = 0; i < grey.size(); ++i) im.ink[i] = grey[i] < 128;
    return im;
}

// A grey map (P5) read back, ink below the middle.
Image read_pgm_file(const std::string& name) {
    Image im;
    const std::string bytes = read_file(name);
    std::smatch m;
    if (!std::regex_search(bytes, m, std::regex("^P5\\s+(\\d+)\\s+(\\d+)\\s+255\\s"))) return im;
    im.width = std::stoi(m[1]);
    im.height = std::stoi(m[2]);
    const std::size_t at = std::size_t(m.length(0)), n = std::size_t(im.width) * std::size_t(im.height);
    if (bytes.size() < at + n) return {};
    im.ink.resize(n);
    for (std::size_t i = 0; i < n; ++i) im.ink[i] = static_cast<unsigned char>(bytes[at + i]) < 128;
    return im;
}

Image read_pbm_file(const std::string& name) {
    Image im;
    im.ink = tvtest::read_pbm(read_file(name), im.width, im.height);
    return im;
}

struct Resolution {
    int x, y;  // pixels to the inch across and along the sheet
};

// A renderer: the command that draws page `page` of OUT.PDF into PAGE.*,
// and how that file is read back.
struct Viewer {
    const char* name;
    const char* tool;
    std::string (*command)(int page, Resolution r, double width_in, double height_in);
    Image (*read)();
};

const Viewer viewers[] = {
    {"ghostscript", "gs",
     [](int page, Resolution r, double, double) {
         return "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -r" + std::to_string(r.x) + "x" + std::to_string(r.y) +
                " -dFirstPage=" + std::to_string(page) + " -dLastPage=" + std::to_string(page) +
                " -sOutputFile=PAGE.PBM OUT.PDF";
     },
     [] { return read_pbm_file("PAGE.PBM"); }},
    {"poppler", "pdftoppm",
     [](int page, Resolution r, double, double) {
         return "pdftoppm -gray -rx " + std::to_string(r.x) + " -ry " + std::to_string(r.y) + " -f " +
                std::to_string(page) + " -l " + std::to_string(page) + " -singlefile OUT.PDF PAGE";
     },
     [] { return read_pgm_file("PAGE.pgm"); }},
    {"cairo", "pdftocairo",
     [](int page, Resolution r, double, double) {
         return "pdftocairo -png -mono -rx " + std::to_string(r.x) + " -ry " + std::to_string(r.y) + " -f " +
                std::to_string(page) + " -l " + std::to_string(page) + " -singlefile OUT.PDF PAGE";
     },
     [] { return read_png("PAGE.png"); }},
    {"mupdf", "mutool",
     [](int page, Resolution r, double width_in, double height_in) {
         // mupdf takes one resolution; the page is fitted to the size asked.
         return "mutool draw -q -A 0 -c mono -f -w " + std::to_string(std::lround(width_in * r.x)) + " -h " +
                std::to_string(std::lround(height_in * r.y)) + " -o PAGE.pbm OUT.PDF " + std::to_string(page);
     },
     [] { return read_pbm_file("PAGE.pbm"); }},
};

struct Mismatch {
    int missing = 0, stray = 0;
};

// Compares `im` with `dots` at `r`: pixels whose centre lies within the dot
// shrunk by a pixel must be inked, pixels whose centre lies beyond every
// dot grown by a pixel (two across, where renderers place
// glyphs to a fraction of a pixel) must be white. Dots are ellipses of 1/72 inch
// each way in a square whose top left is the dot's place.
Mismatch compare(const Image& im, const std::vector<Dot>& dots, Resolution r) {
    const double ux = double(x_units_per_inch) / r.x, uy = double(y_units_per_inch) / r.y;  // units a pixel
    const double rx = x_units_per_inch / 144.0, ry = y_units_per_inch / 144.0;              // the dot's radii
    std::vector<std::uint8_t> state(im.ink.size());                                         // 1 allowed, 2 required
    const auto mark = [&](const Dot& d, double ax, double ay, std::uint8_t what) {
        if (ax <= 0 || ay <= 0) return;
        const double cx = d.x + rx, cy = d.y + ry;
        const int x0 = std::max(0, int(std::floor((cx - ax) / ux))), x1 = std::min(im.width - 1, int((cx + ax) / ux));
        const int y0 = std::max(0, int(std::floor((cy - ay) / uy))), y1 = std::min(im.height - 1, int((cy + ay) / uy));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = ((x + 0.5) * ux - cx) / ax, dy = ((y + 0.5) * uy - cy) / ay;
                if (dx * dx + dy * dy <= 1) {
                    auto& s = state[std::size_t(y) * std::size_t(im.width) + std::size_t(x)];
                    s = std::max(s, what);
                }
            }
    };
    for (const Dot& d : dots) {
        mark(d, rx + 2 * ux, ry + uy, 1);
        mark(d, rx - ux, ry - uy, 2);
    }
    Mismatch m;
    for (std::size_t i = 0; i < state.size(); ++i) {
        m.missing += state[i] == 2 && !im.ink[i];
        m.stray += state[i] == 0 && im.ink[i];
    }
    return m;
}

void expect_every_viewer_draws_the_dots(const Fixture& f, Resolution r) {
    SCOPED_TRACE(f.name);
    const std::vector<std::vector<Dot>> sheets = tvtest::sheet_dots_and_pdf(f);
    ASSERT_FALSE(sheets.empty());
    // The sheets are compared as printed: the turn that viewers give the
    // pages for reading is taken out, in place (poppler cannot draw a
    // turned page at two resolutions, and rounds the places of a turned
    // page's glyphs to its pixels across the sheet's length).
    std::string pdf = read_file("OUT.PDF");
    ASSERT_NE(pdf.find(" /Rotate 270"), std::string::npos);
    for (std::size_t at; (at = pdf.find(" /Rotate 270")) != std::string::npos;) pdf.replace(at, 12, 12, ' ');
    tvtest::write_file("OUT.PDF", pdf);
    const double height_in = f.paper.height_in ? f.paper.height_in : 11;
    for (const Viewer& v : viewers) {
        if (!have(v.tool)) continue;
        SCOPED_TRACE(v.name);
        for (std::size_t n = 0; n < sheets.size(); ++n) {
            SCOPED_TRACE("sheet " + std::to_string(n + 1));
            std::filesystem::remove("PAGE.PBM"), std::filesystem::remove("PAGE.pbm");
            std::filesystem::remove("PAGE.png");
            ASSERT_EQ(std::system((v.command(int(n + 1), r, f.paper.width_in, height_in) + " 2>ERR.TXT").c_str()), 0)
                << read_file("ERR.TXT");
            const Image im = v.read();
            ASSERT_EQ(im.width, std::lround(f.paper.width_in * r.x));
            ASSERT_EQ(im.height, std::lround(height_in * r.y));
            const Mismatch m = compare(im, sheets[n], r);
            EXPECT_TRUE(m.missing == 0 && m.stray == 0)
                << v.name << ", sheet " << n + 1 << ": " << m.missing << " pixels missing, " << m.stray << " astray";
        }
    }
}

void append(Bytes& b, std::initializer_list<int> bytes) {
    for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
}

// Every letter of code page 437 that a print file can hold on a line.
std::string every_letter() {
    std::string line;
    for (int c = 1; c < 256; ++c)
        if (c != '\n' && c != '\r' && c != '\f' && c != 26) line += static_cast<char>(c);
    return line + "\r\n" + line.substr(0, 60) + "\r\n";
}

TEST(Viewers, EveryViewerDrawsEachDotWhereThePrinterStrikesIt) {
    tvtest::TempDir dir;
    std::vector<Fixture> fixtures;
    // With its text laid over the letters, which draws no ink.
    fixtures.push_back({"every letter, LARGE",
                        tvtest::printed(every_letter(), "LARGE",
                                        [] { tv::settings.text_encoding = tv::Settings::TextEncoding::cp437; }),
                        {8.5, 11},
                        tvtest::printed_text()});
    EXPECT_NE(fixtures.back().text.find("line 1 "), std::string::npos);
    std::mt19937 random(28);
    {
        // Graphics of random pins whose columns hold every byte, lines a
        // pin apart, one running off the sheet onto the next.
        Fixture f{"random graphics", {}, {3, 1}, {}};
        for (int k = 0; k < 14; ++k) {
            append(f.stream, {27, 'L', 200, 0});
            for (int c = 0; c < 200; ++c) f.stream.push_back(static_cast<std::uint8_t>(random()));
            append(f.stream, {13, 27, 'J', 17});
        }
        fixtures.push_back(f);
    }
    // Four pixels a column at 120 to the inch, two a step along the sheet.
    for (const Fixture& f : fixtures) expect_every_viewer_draws_the_dots(f, {480, 432});
}

}  // namespace
}  // namespace tv::preview
