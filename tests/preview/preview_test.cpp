/*
 * Tests a preview job end to end: it is started for a format, an output path and a paper size, fed
 * an ESC/P stream, and finished. They check that it writes PDF pages or PNG sheets showing exactly
 * the printer's dots and returns a message saying what it wrote. They also check that no file is
 * left when nothing is printed, when the job is dropped unfinished, or when creating or writing
 * fails. The expected pixels come from running the same stream through make_printer and stamping
 * each sheet's dots with stamp_dots. The helpers read the results back: PDF page objects by
 * pattern, PNG pixels through libpng, PNG header fields as big-endian numbers.
 */
#include "preview/preview.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "preview/escp.h"
#include "preview/raster.h"

#include "support/temp_dir.h"

namespace tv::preview {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;
// A dot at the top left, a form feed, a dot one inch in and down.
const Bytes two_sheets = {27, 'L', 1, 0, 0x80, 12, 27, 'J', 216, 27, '$', 60, 0, 27, 'L', 1, 0, 0x80};

// Starts, feeds and finishes a job in that order; finish returns the message reporting what was
// written.
std::string render(Format format, const fs::path& out, const Bytes& stream, Paper paper = {}) {
    auto job = start(format, out.string(), paper);
    feed(*job, stream.data(), stream.size());
    return finish(*job);
}

int pdf_pages(const std::string& pdf) {
    // The character after "/Page" must not be 's', so the /Pages tree node is not counted; \s*
    // allows any spacing.
    const std::regex page("/Type\\s*/Page[^s]");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
}

TEST(Preview, PdfHasAPagePerSheetOfThePaperSize) {
    tvtest::TempDir s;
    const fs::path pdf = s.path / "OUT.PDF";
    // A 14-by-11-inch sheet is 1008 by 792 PDF points, 72 to the inch, and 4032 by 3168 pixels at
    // 288 to the inch.
    EXPECT_EQ(render(Format::pdf, pdf, two_sheets, {14, 11}), "2 sheets written to " + pdf.string());
    const std::string text = tvtest::read_file(pdf);
    EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdf_pages(text), 2);
    EXPECT_NE(text.find("/MediaBox [ 0 0 1008 792 ]"), std::string::npos);
    // Drawn with the pin font, one run of text a graphics line.
    EXPECT_EQ(text.find("/Image"), std::string::npos);
    EXPECT_NE(text.find("/Subtype /Type3"), std::string::npos);
    // As images, each sheet is one 1-bit image of 288 pixels to the inch.
    EXPECT_EQ(render(Format::pdf_images, pdf, two_sheets, {14, 11}), "2 sheets written to " + pdf.string());
    const std::string images = tvtest::read_file(pdf);
    EXPECT_EQ(pdf_pages(images), 2);
    EXPECT_NE(images.find("/Columns 4032 /Rows 3168"), std::string::npos);
}

TEST(Preview, PdfOfAnEmptyStreamLeavesAnEarlierPreviewAlone) {
    tvtest::TempDir s;
    const fs::path pdf = s.path / "EMPTY.PDF";
    // An empty stream creates no file and says so.
    EXPECT_EQ(render(Format::pdf, pdf, {}), "Nothing was printed; no sheets written to " + pdf.string());
    EXPECT_FALSE(fs::exists(pdf));
    render(Format::pdf, pdf, two_sheets);
    // Rendering an empty stream over an existing preview must leave the two-page file in place.
    render(Format::pdf, pdf, {});
    EXPECT_EQ(pdf_pages(tvtest::read_file(pdf)), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(s.path), {}), 1);  // no temporary left
}

TEST(Preview, AnUnfinishedJobLeavesNoFileBehind) {
    tvtest::TempDir s;
    const fs::path pdf = s.path / "OUT.PDF";
    {
        auto job = start(Format::pdf, pdf.string(), {});
        feed(*job, two_sheets.data(), two_sheets.size());
    }  // dropped without finish, as when the renderer fails
    // Destroying the job without finish must remove whatever it had begun writing.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.path), {}), 0);
}

TEST(Preview, AFullDiskIsReportedWithItsReason) {
    tvtest::TempDir s;
    const fs::path disk = s.path / "disk";
    fs::create_directories(disk);
    // Mounting needs privileges, so the test is skipped where it cannot make a 64 KiB disk.
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small disk";
    Bytes stream;
    for (int sheet = 0; sheet < 40; ++sheet) {
        // Rows of dots that do not compress to nothing.
        for (int row = 0; row < 100; ++row) {
            // 0x3C0 is 960 columns; the byte pattern varies with column, row and sheet so the
            // compressed pages outgrow 64 KiB.
            stream.insert(stream.end(), {27, 'L', 0xC0, 3});
            for (int c = 0; c < 960; ++c) stream.push_back(static_cast<std::uint8_t>(c * 37 + row * 11 + sheet));
            stream.insert(stream.end(), {13, 27, 'J', 24});
        }
        stream.push_back(12);
    }
    try {
        render(Format::pdf, disk / "OUT.PDF", stream);
        ADD_FAILURE() << "a full disk went unnoticed";
    } catch (const OutputError& e) {
        // The error must carry the system's ENOSPC, and the disk must hold nothing afterwards.
        EXPECT_EQ(e.error_number, ENOSPC) << e.what();
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 0);
    std::system(("umount '" + disk.string() + "'").c_str());
}

// A PNG file's pixels, 0 for black; empty when it cannot be read.
std::vector<std::uint8_t> png_pixels(const fs::path& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // libpng's simplified API; the pixels are read as 8-bit gray, one byte each, and width and
    // height stay untouched on failure.
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed one after another.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

TEST(Preview, PngFilesShowBlackDotsOnWhite) {
    tvtest::TempDir s;
    const fs::path folder = s.path / "NEW";  // made when missing
    // The missing folder NEW is created, and each sheet becomes SHEETnnn.PNG within it.
    EXPECT_EQ(render(Format::png, folder, two_sheets), "2 sheets written to " + folder.string());
    struct Probe {
        const char* file;
        int x, y;
        bool black;
    };
    const Probe probes[] = {
        {"SHEET001.PNG", 1, 1, true},     {"SHEET001.PNG", 100, 100, false}, {"SHEET001.PNG", 289, 289, false},
        {"SHEET002.PNG", 289, 289, true}, {"SHEET002.PNG", 1, 1, false},
    };
    for (const Probe& p : probes) {
        int width = 0, height = 0;
        const auto pixels = png_pixels(folder / p.file, width, height);
        ASSERT_FALSE(pixels.empty()) << p.file;
        // Default paper comes out as 2448 by 3168 pixels, 8.5 by 11 inches at 288 to the inch.
        EXPECT_EQ(width, 2448);
        EXPECT_EQ(height, 3168);
        // Sheet 2's dot sits one inch in and down, 288 pixels, so pixel 289,289 falls inside it.
        EXPECT_EQ(pixels[std::size_t(p.y) * width + p.x], p.black ? 0 : 255) << p.file << " " << p.x << "," << p.y;
    }
    EXPECT_FALSE(fs::exists(folder / "SHEET003.PNG"));
}

// A big-endian number of `n` bytes at `at`.
unsigned long number_at(const std::string& bytes, std::size_t at, int n) {
    // Example: the bytes 00 00 2C 4B read as 11339.
    unsigned long v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST(Preview, PngSheetsAreOneBitWithTheirResolutionAndEveryDot) {
    tvtest::TempDir s;
    // The leading form feed leaves sheet 1 blank; the rows' feeds of 7 to 46/216 inch add up to
    // about 4.9 inches and spill onto a third 3-inch sheet.
    Bytes stream = {12};  // a blank sheet first
    std::mt19937 random(4);
    for (int row = 0; row < 40; ++row) {
        stream.insert(stream.end(), {27, 'L', 0xF0, 3});  // 1008 columns: past the edge
        for (int c = 0; c < 1008; ++c) stream.push_back(static_cast<std::uint8_t>(random() & random()));
        stream.insert(stream.end(), {13, 27, 'J', static_cast<std::uint8_t>(7 + row)});
    }
    const Paper paper{8.4, 3};
    EXPECT_EQ(render(Format::png, s.path, stream, paper), "3 sheets written to " + s.path.string());

    // What the printer strikes, drawn from its list of dots.
    std::vector<Bitmap> want;
    Printer p = make_printer(
        paper.width_in, paper.height_in,
        [&](Sheet&& sheet) {
            // The bitmap is sized in dot units, 1/1440 inch across and 1/1080 down; its width and
            // height must equal the PNG's pixels.
            want.push_back(make_bitmap(8.4 * 1440, 3 * 1080));
            stamp_dots(want.back(), sheet.dots);
        },
        Strikes::listed);
    feed_printer(p, stream.data(), stream.size());
    ASSERT_EQ(finish_printer(p), 3);
    for (int n = 1; n <= 3; ++n) {
        const fs::path file = s.path / ("SHEET00" + std::to_string(n) + ".PNG");
        const std::string bytes = tvtest::read_file(file);
        ASSERT_GT(bytes.size(), 33u) << file;
        // Byte 24 is IHDR's bit depth: 8 signature bytes, then length, type, width and height of 4
        // bytes each.
        EXPECT_EQ(bytes[24], 1) << "bit depth of " << file;
        const auto phys = bytes.find("pHYs");
        ASSERT_NE(phys, std::string::npos) << file;
        // 288 pixels an inch is 288 / 0.0254, 11,338.6 a metre, rounded to 11,339.
        EXPECT_EQ(number_at(bytes, phys + 4, 4), 11339u);  // 288 per inch
        EXPECT_EQ(number_at(bytes, phys + 8, 4), 11339u);
        EXPECT_EQ(bytes[phys + 12], 1);  // per metre
        int width = 0, height = 0;
        const auto pixels = png_pixels(file, width, height);
        const Bitmap& b = want[std::size_t(n - 1)];
        ASSERT_EQ(width, b.width);
        ASSERT_EQ(height, b.height);
        int differing = 0, black = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool dot = pixels[std::size_t(y) * width + x] == 0;
                black += dot;
                differing += dot != pixel_is_dot(b, x, y);
            }
        EXPECT_EQ(differing, 0) << file;
        // Only the blank first sheet may lack black pixels.
        EXPECT_EQ(black > 0, n > 1) << file;
    }
}

TEST(Preview, BlankPngSheetsAreWhiteAndAlike) {
    tvtest::TempDir s;
    // Two form feeds give two blank sheets, which must be byte-identical files of 15 × 288 by 20 ×
    // 288 white pixels.
    EXPECT_EQ(render(Format::png, s.path, {12, 12}, {15, 20}), "2 sheets written to " + s.path.string());
    const std::string first = tvtest::read_file(s.path / "SHEET001.PNG");
    EXPECT_EQ(first, tvtest::read_file(s.path / "SHEET002.PNG"));
    EXPECT_NE(first.find("pHYs"), std::string::npos);
    int width = 0, height = 0;
    const auto pixels = png_pixels(s.path / "SHEET002.PNG", width, height);
    EXPECT_EQ(width, 15 * 288);
    EXPECT_EQ(height, 20 * 288);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 255), std::ptrdiff_t(width) * height);
}

// Each row runs in a fresh folder holding only FILE; start must throw a runtime_error whose
// message begins with the row's text, and must leave FILE alone. Sides must lie from 1 to 50
// inches.
TEST(Preview, OutputsThatCannotBeMadeAreReported) {
    const struct {
        Format format;
        fs::path path;  // in the row's folder, which holds the file FILE
        Paper paper;
        const char* message;
    } cases[] = {
        {Format::pdf, "MISSING/OUT.PDF", {}, "Cannot create "},
        {Format::png, "FILE", {}, "Cannot create "},
        {Format::png, "FILE/SUB", {}, "Cannot create "},
        {Format::pdf, "OUT.PDF", {0, 11}, "Cannot draw sheets of 0 by 11 inches"},
        {Format::pdf, "OUT.PDF", {8.5, -1}, "Cannot draw sheets of 8.5 by -1 inches"},
        {Format::png,
         "SHEETS",
         {8.5, 0.001},
         "Cannot draw sheets of 8.5 by 0.001 inches; each side from 1 to 50 inches"},
        {Format::pdf, "OUT.PDF", {50.5, 11}, "Cannot draw sheets of 50.5 by 11 inches; "},
    };
    for (const auto& c : cases) {
        tvtest::TempDir row;  // what an earlier row left would not be this row's
        std::ofstream(row.path / "FILE") << "x";
        try {
            start(c.format, (row.path / c.path).string(), c.paper);
            ADD_FAILURE() << "no failure for " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(row.path), {}), 1) << c.path;  // FILE alone
    }
}

TEST(Preview, WriteFailuresAreReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Opening /dev/full succeeds, but every write to it fails, so the error may come from feed or
    // finish.
    auto job = start(Format::pdf, "/dev/full", {});
    EXPECT_THROW(
        {
            feed(*job, two_sheets.data(), two_sheets.size());
            finish(*job);
        },
        std::runtime_error);
}

}  // namespace
}  // namespace tv::preview
