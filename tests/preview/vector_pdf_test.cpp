// The PDF drawn with the pin font shows dot for dot what the PNG preview
// shows: rendered by ghostscript at the PNG sheets' resolution, every dot
// centre of a PNG sheet is inked, and no ink lies farther from a dot
// centre than a dot's radius (with the rounding of the two renderings).
// The PDF passes qpdf's check without a warning.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "base/settings.h"
#include "preview/escp.h"
#include "preview/preview.h"
#include "preview/raster.h"
#include "printerport/capture_printer.h"
#include "printing/print_run.h"
#include "support/batch_print.h"
#include "support/pbm.h"
#include "support/temp_dir.h"
#include "support/vector_preview.h"
#include "terminal/headless.h"

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tvtest::have;
using tvtest::read_file;
using Fixture = tvtest::StreamFixture;

// Pixel centres farther than this from every dot centre must be white, in
// pixels: the dot's radius, and one pixel: half for the PNG preview's
// rounding of places to its pixels (the PDF places them exactly), half for
// the renderer painting every pixel that a shape touches.
double reach_of(Pins kind) { return dot_shape(kind).pixels / 2.0 + 1.0; }

// Renders `f` as a vector PDF, checks it with qpdf, and compares each page
// rendered by ghostscript with the dots the printer lists for its sheet.
void expect_dot_for_dot(const Fixture& f) {
    SCOPED_TRACE(f.name);
    const double reach = reach_of(f.kind);
    const int dot = dot_shape(f.kind).pixels;
    const std::vector<std::vector<Dot>> sheets = tvtest::sheet_dots_and_pdf(f);
    ASSERT_FALSE(sheets.empty());
    if (have("qpdf")) {
        // Status 0: no error and no warning (3 would be warnings).
        EXPECT_EQ(std::system("qpdf --check OUT.PDF >QPDF.TXT 2>&1"), 0) << read_file("QPDF.TXT");
    }
    std::filesystem::remove_all("PAGES");
    std::filesystem::create_directory("PAGES");
    ASSERT_EQ(std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -r288 "
                          "-sOutputFile=PAGES/%04d.PBM OUT.PDF"),
              0);
    const Bitmap shape =
        bitmap_shape(static_cast<std::int32_t>(std::lround(f.paper.width_in * 1440)),
                     std::llround((f.paper.height_in ? f.paper.height_in : 11) * 216) * units_per_job_unit);
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        SCOPED_TRACE("sheet " + std::to_string(n + 1));
        char name[32];
        std::snprintf(name, sizeof name, "PAGES/%04zu.PBM", n + 1);
        int shown_width = 0, shown_height = 0;
        const std::vector<bool> shown = tvtest::read_pbm(read_file(name), shown_width, shown_height);
        // The page is shown turned a quarter anticlockwise: turned back.
        const int width = shown_height, height = shown_width;
        std::vector<bool> ink(shown.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ink[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    shown[std::size_t(width - 1 - x) * std::size_t(shown_width) + std::size_t(y)];
        ASSERT_EQ(width, shape.width);
        ASSERT_EQ(height, shape.height);
        const auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
        // Where ink may be, and where it must.
        std::vector<bool> allowed(ink.size());
        int missing = 0, centres = 0;
        const int r = static_cast<int>(reach) + 1;
        for (const Dot& d : sheets[n]) {
            const int px = to_pixels_x(d.x), py = to_pixels_y(d.y);
            const double cx = px + dot / 2.0, cy = py + dot / 2.0;  // the dot's centre
            for (int y = py + dot / 2 - r; y <= py + dot / 2 + r; ++y)
                for (int x = px + dot / 2 - r; x <= px + dot / 2 + r; ++x) {
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                    if (dx * dx + dy * dy <= reach * reach) allowed[at(x, y)] = true;
                }
            // The four pixels around the centre.
            for (int y = py + dot / 2 - 1; y <= py + dot / 2; ++y)
                for (int x = px + dot / 2 - 1; x <= px + dot / 2; ++x) {
                    if (x >= width || y >= height) continue;
                    ++centres;
                    missing += !ink[at(x, y)];
                }
        }
        int stray = 0;
        for (std::size_t i = 0; i < ink.size(); ++i) stray += ink[i] && !allowed[i];
        EXPECT_EQ(missing, 0) << "of " << centres << " centre pixels";
        EXPECT_EQ(stray, 0);
    }
    // No page more than the sheets.
    EXPECT_FALSE(std::filesystem::exists("PAGES/" + [&] {
        char name[16];
        std::snprintf(name, sizeof name, "%04zu.PBM", sheets.size() + 1);
        return std::string(name);
    }()));
}

void append(Bytes& b, std::initializer_list<int> bytes) {
    for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
}

// A line of `columns` graphics columns of varied pins in mode `command`
// (K L Y Z, or '*' with `mode`), the carriage returned.
void graphics_line(Bytes& b, int command, int mode, int columns, std::mt19937& random) {
    if (command == '*') append(b, {27, '*', mode, columns & 255, columns >> 8});
    else if (command == '^') append(b, {27, '^', mode, columns & 255, columns >> 8});
    else append(b, {27, command, columns & 255, columns >> 8});
    const int bytes = command == '^' ? 2 * columns : columns;
    for (int c = 0; c < bytes; ++c) b.push_back(static_cast<std::uint8_t>(random() | random()));
    b.push_back(13);
}

// The program's print of `text` with the shipped NORMAL font and the given
// settings, as the printer receives it.
Bytes printed(const std::string& text, const char* width_mag, const char* height_mag, bool double_strike) {
    return tvtest::printed(text, "NORMAL", [&] {
        tv::settings.width_magnification = width_mag;
        tv::settings.height_magnification = height_mag;
        tv::settings.double_strike = double_strike ? "Y" : "N";
    });
}

std::string listing(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text += std::to_string(1000 + i) + "\tif (x[" + std::to_string(i % 7) +
                "] != 0) { total += (x * 3) / 2; }  // \\ ( ) line\r\n";
    return text;
}

// A sheet struck line after line a row apart, every line other pins: more
// columns than a sheet is drawn with as shapes.
Bytes densely_struck() {
    std::mt19937 random(11);
    Bytes b;
    for (int k = 0; k < 1100; ++k) {
        append(b, {27, 'J', 1});
        graphics_line(b, 'L', 0, 1000, random);
    }
    return b;
}

// What a page's content costs stays bounded however often the stream
// strikes its sheet: one line struck over and over with other pins is
// one line, and a sheet struck too densely for shapes is one image.
TEST(VectorPdf, APageStaysSmallHoweverOftenItsSheetIsStruck) {
    tvtest::TempDir dir;
    std::mt19937 random(3);
    Bytes over;
    for (int k = 0; k < 4000; ++k) {
        append(over, {27, '$', 0, 0});
        graphics_line(over, 'L', 0, 1020, random);
    }
    const Bytes dense = densely_struck();
    for (const Bytes* stream : {static_cast<const Bytes*>(&over), &dense}) {
        auto job = start(Format::pdf, "OUT.PDF", {8.5, 11});
        feed(*job, stream->data(), stream->size());
        EXPECT_EQ(finish(*job), "1 sheet written to OUT.PDF");
        const std::string pdf = read_file("OUT.PDF");
        EXPECT_LT(pdf.size(), stream->size() / 8);
        EXPECT_EQ(std::regex_search(pdf, std::regex("/Subtype /Image")), stream == &dense);
    }
}

TEST(VectorPdf, EveryDotOfThePngSheetAndNothingElse) {
    if (!have("gs")) GTEST_SKIP() << "no ghostscript (scripts/install-deps.sh installs it)";
    tvtest::TempDir dir;
    std::vector<Fixture> fixtures;
    fixtures.push_back({"a listing", printed(listing(70), "1", "1", false), {8.5, 14}});
    fixtures.push_back({"double strike", printed(listing(6), "1", "1", true), {8.5, 11}});
    for (const char* m : {"2", "3", "4", "5"})
        fixtures.push_back({"magnified", printed(listing(3), m, m, false), {8.5, 11}});
    fixtures.push_back({"five wide, one high", printed(listing(2), "5", "1", false), {8.5, 11}});
    fixtures.push_back({"one wide, five high", printed(listing(2), "1", "5", false), {8.5, 11}});

    std::mt19937 random(18);
    {
        // Every graphics mode, lines close enough for dots to overlap, the
        // head moved across by each positioning command.
        Fixture f{"every graphics mode", {}, {3, 2}};
        for (int command : {'K', 'L', 'Y', 'Z'}) {
            graphics_line(f.stream, command, 0, 100, random);
            append(f.stream, {27, 'J', 5});
        }
        for (int mode = 0; mode < 8; ++mode) {
            append(f.stream, {27, '$', 7 * mode, 0});
            graphics_line(f.stream, '*', mode, 150, random);
            append(f.stream, {27, 'J', 13});
        }
        for (int mode = 0; mode < 2; ++mode) {
            append(f.stream, {9, 27, '\\', 5, 0});
            graphics_line(f.stream, '^', mode, 120, random);
            append(f.stream, {27, 'J', 25});
        }
        fixtures.push_back(f);
    }
    {
        // Lines whose lowest pins reach past the sheet's end, the last
        // ones past the right edge too; then a line struck twice, and one
        // cut short by the stream's end.
        Fixture f{"sheets overrun", {}, {2, 1}};
        append(f.stream, {27, 'J', 200});
        for (int k = 0; k < 8; ++k) {
            append(f.stream, {27, '$', 10 * k, 0});
            graphics_line(f.stream, 'L', 0, 250, random);
            append(f.stream, {27, 'J', 2});
        }
        append(f.stream, {27, 'J', 150, 27, 'J', 60});
        for (int k = 0; k < 2; ++k) append(f.stream, {27, 'L', 4, 0, 0xFF, 0x81, 0x81, 0xFF, 13});
        append(f.stream, {27, 'J', 30, 27, 'L', 100, 0, 0xAA, 0x55, 0xFF});
        fixtures.push_back(f);
    }
    {
        // One line struck over and over at places a few columns apart, in
        // two densities, without a line feed: merged, the columns still
        // show every pin of every strike.
        Fixture f{"struck over and over", {}, {3, 1}};
        for (int k = 0; k < 40; ++k) {
            append(f.stream, {27, '$', k % 7, 0});
            graphics_line(f.stream, k % 3 ? 'L' : 'Z', 0, 200, random);
        }
        fixtures.push_back(f);
    }
    fixtures.push_back({"struck too densely to draw as shapes", densely_struck(), {8.5, 11}});
    {
        Fixture f{"random bytes", {}, {2, 1.5}};
        for (int i = 0; i < 60000; ++i) f.stream.push_back(static_cast<std::uint8_t>(random()));
        fixtures.push_back(f);
    }
    {
        // A 24-pin printer: its 24-dot modes and 8-dot ones, moved by its
        // own units, lines reaching past the sheet's top and end.
        Fixture f{"24-pin", {}, {3, 1}, {}, Pins::twenty_four};
        append(f.stream, {27, 'J', 120});
        for (int mode : {32, 33, 38, 39, 40}) {
            append(f.stream, {27, '*', mode, 120, 0});
            for (int c = 0; c < 3 * 120; ++c) f.stream.push_back(static_cast<std::uint8_t>(random() | random()));
            append(f.stream, {13, 27, '+', 7, 10, 27, '(', 'v', 2, 0, 5, 0});
        }
        for (int command : {'K', 'L', 'Z'}) {
            graphics_line(f.stream, command, 0, 150, random);
            append(f.stream, {27, 'J', 7});
        }
        graphics_line(f.stream, '*', 6, 150, random);
        f.stream.push_back(12);
        fixtures.push_back(f);
        Fixture random_24{"random bytes, 24-pin", {}, {2, 1.5}, {}, Pins::twenty_four};
        for (int i = 0; i < 60000; ++i) random_24.stream.push_back(static_cast<std::uint8_t>(random()));
        fixtures.push_back(random_24);
    }
    for (const Fixture& f : fixtures) expect_dot_for_dot(f);
}

}  // namespace
}  // namespace tv::preview
