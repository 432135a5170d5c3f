#include "preview/preview.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv::preview {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
struct Scratch {
    fs::path dir;
    Scratch() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("torvel-preview-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
};

using Bytes = std::vector<std::uint8_t>;
// A dot at the top left, a form feed, a dot one inch in and down.
const Bytes two_sheets = {27, 'L', 1, 0, 0x80, 12, 27, 'J', 216, 27, '$', 60, 0, 27, 'L', 1, 0, 0x80};

std::string render(Format format, const fs::path& out, const Bytes& stream, Paper paper = {}) {
    auto job = start(format, out.string(), paper);
    feed(*job, stream.data(), stream.size());
    return finish(*job);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int pdf_pages(const std::string& pdf) {
    const std::regex page("/Type\\s*/Page[^s]");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
}

TEST(Preview, PdfHasAPagePerSheetOfThePaperSize) {
    Scratch s;
    const fs::path pdf = s.dir / "OUT.PDF";
    EXPECT_EQ(render(Format::pdf, pdf, two_sheets, {14, 11}), "2 sheets written to " + pdf.string());
    const std::string text = slurp(pdf);
    EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdf_pages(text), 2);
    EXPECT_NE(text.find("/MediaBox [ 0 0 1008 792 ]"), std::string::npos);
    // Each sheet is one 1-bit image of 288 pixels to the inch.
    EXPECT_NE(text.find("/Columns 4032 /Rows 3168"), std::string::npos);
}

TEST(Preview, PdfOfAnEmptyStreamLeavesAnEarlierPreviewAlone) {
    Scratch s;
    const fs::path pdf = s.dir / "EMPTY.PDF";
    EXPECT_EQ(render(Format::pdf, pdf, {}), "Nothing was printed; no sheets written to " + pdf.string());
    EXPECT_FALSE(fs::exists(pdf));
    render(Format::pdf, pdf, two_sheets);
    render(Format::pdf, pdf, {});
    EXPECT_EQ(pdf_pages(slurp(pdf)), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), {}), 1);  // no temporary left
}

TEST(Preview, AnUnfinishedJobLeavesNoFileBehind) {
    Scratch s;
    const fs::path pdf = s.dir / "OUT.PDF";
    {
        auto job = start(Format::pdf, pdf.string(), {});
        feed(*job, two_sheets.data(), two_sheets.size());
    }  // dropped without finish, as when the renderer fails
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), {}), 0);
}

TEST(Preview, AFullDiskIsReportedWithItsReason) {
    Scratch s;
    const fs::path disk = s.dir / "disk";
    fs::create_directories(disk);
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small disk";
    Bytes stream;
    for (int sheet = 0; sheet < 40; ++sheet) {
        // Rows of dots that do not compress to nothing.
        for (int row = 0; row < 100; ++row) {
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
        EXPECT_EQ(e.error_number, ENOSPC) << e.what();
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 0);
    std::system(("umount '" + disk.string() + "'").c_str());
}

TEST(Preview, PngFilesShowBlackDotsOnWhite) {
    Scratch s;
    const fs::path folder = s.dir / "SHEETS" / "NEW";  // made when missing
    EXPECT_EQ(render(Format::png, folder, two_sheets), "2 sheets written to " + folder.string());
    struct Probe {
        const char* file;
        int x, y;
        bool black;
    };
    const Probe probes[] = {
        {"SHEET001.PNG", 1, 1, true},     {"SHEET001.PNG", 100, 100, false},
        {"SHEET001.PNG", 289, 289, false}, {"SHEET002.PNG", 289, 289, true},
        {"SHEET002.PNG", 1, 1, false},
    };
    for (const Probe& p : probes) {
        cairo_surface_t* image = cairo_image_surface_create_from_png((folder / p.file).c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << p.file;
        EXPECT_EQ(cairo_image_surface_get_width(image), 2448);
        EXPECT_EQ(cairo_image_surface_get_height(image), 3168);
        cairo_surface_flush(image);
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(image) + p.y * cairo_image_surface_get_stride(image));
        EXPECT_EQ(row[p.x] & 0xFFFFFF, p.black ? 0u : 0xFFFFFFu) << p.file << " " << p.x << "," << p.y;
        cairo_surface_destroy(image);
    }
    EXPECT_FALSE(fs::exists(folder / "SHEET003.PNG"));
}

TEST(Preview, OutputsThatCannotBeMadeAreReported) {
    Scratch s;
    std::ofstream(s.dir / "FILE") << "x";
    const struct {
        Format format;
        fs::path path;
        Paper paper;
        const char* message;
    } cases[] = {
        {Format::pdf, s.dir / "MISSING" / "OUT.PDF", {}, "Cannot create "},
        {Format::png, s.dir / "FILE", {}, "Cannot create "},
        {Format::png, s.dir / "FILE" / "SUB", {}, "Cannot create "},
        {Format::pdf, s.dir / "OUT.PDF", {0, 11}, "Cannot draw sheets of 0 by 11 inches"},
        {Format::pdf, s.dir / "OUT.PDF", {8.5, -1}, "Cannot draw sheets of 8.5 by -1 inches"},
    };
    for (const auto& c : cases) {
        try {
            start(c.format, c.path.string(), c.paper);
            ADD_FAILURE() << "no failure for " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(Preview, WriteFailuresAreReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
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
