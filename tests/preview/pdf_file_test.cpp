// The preview's PDF as a reader sees it: a cross-reference table that
// finds every object, pages that a PDF interpreter paints black exactly
// where the printer struck its dots, pages turned for viewing, and the
// file's title, creator, date and outline of sheets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "preview/escp.h"
#include "preview/preview.h"
#include "preview/raster.h"
#include "support/pbm.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tvtest::read_file;

// A dot at the top left, a blank sheet, a dot one inch in and down.
const Bytes inked_blank_inked = {27, 'L', 1, 0, 0x80, 12, 12, 27, 'J', 216, 27, '$', 60, 0, 27, 'L', 1, 0, 0x80};

std::string render_pdf(const std::string& path, const Bytes& stream, Paper paper, Format format = Format::pdf) {
    auto job = start(format, path, paper);
    feed(*job, stream.data(), stream.size());
    return finish(*job);
}

int count(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), re), {}));
}

TEST(PdfFile, TheCrossReferenceTableFindsEveryObject) {
    for (const Format format : {Format::pdf, Format::pdf_images}) {
        SCOPED_TRACE(format == Format::pdf ? "drawn" : "images");
        tvtest::TempDir dir;
        EXPECT_EQ(render_pdf("OUT.PDF", inked_blank_inked, {4, 2}, format), "3 sheets written to OUT.PDF");
        const std::string pdf = read_file("OUT.PDF");
        ASSERT_EQ(pdf.rfind("%PDF-1.4\n%", 0), 0u);

        std::smatch m;
        ASSERT_TRUE(std::regex_search(pdf, m, std::regex("startxref\n(\\d+)\n%%EOF\n$")));
        const std::size_t xref = std::stoul(m[1]);
        ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
        const std::regex head("xref\n0 (\\d+)\n0000000000 65535 f \n");
        ASSERT_TRUE(
            std::regex_search(pdf.begin() + long(xref), pdf.end(), m, head, std::regex_constants::match_continuous));
        const int size = std::stoi(m[1]);
        std::size_t at = xref + std::size_t(m.length(0));
        for (int n = 1; n < size; ++n, at += 20) {
            const std::string entry = pdf.substr(at, 20);
            ASSERT_TRUE(std::regex_match(entry, std::regex("\\d{10} 00000 n \n"))) << n << ": " << entry;
            const std::string obj = std::to_string(n) + " 0 obj\n";
            EXPECT_EQ(pdf.compare(std::stoul(entry.substr(0, 10)), obj.size(), obj), 0) << "object " << n;
        }
        EXPECT_EQ(pdf.compare(at, 8, "trailer\n"), 0);
        EXPECT_NE(pdf.find("/Size " + std::to_string(size) + " ", at), std::string::npos);
        EXPECT_EQ(count(pdf, " 0 obj\n"), size - 1);  // no object the table misses

        EXPECT_EQ(count(pdf, "/Type /Page[^s]"), 3);
        EXPECT_EQ(count(pdf, "/Type /Pages /Kids \\[[^\\]]*\\]\n/Count 3 >>"), 1);
        EXPECT_EQ(count(pdf, "/Length 0 >>\nstream\n\nendstream"), 1);  // the blank sheet's contents
        if (format == Format::pdf_images) {
            EXPECT_EQ(count(pdf, "/Subtype /Image"), 2);  // the blank sheet has none
        } else {
            // The inked sheets name the pin font, which shows the one glyph
            // they use, and the raised one, which none of their lines
            // needs and so shows only glyph 0.
            EXPECT_EQ(count(pdf, "/Font << /P \\d+ 0 R /R \\d+ 0 R >>"), 2);
            EXPECT_EQ(count(pdf, "/Subtype /Type3 "), 2);
            EXPECT_EQ(count(pdf, "/Differences \\[\n128 /p80 \\]"), 1);
            EXPECT_EQ(count(pdf, "/Differences \\[\n0 /p00 \\]"), 1);
            EXPECT_EQ(count(pdf, "/Filter /FlateDecode "), 4);
        }
    }
}

TEST(PdfFile, PagesAreTurnedForReadingAndTheFileIsTitledWithAnOutlineOfItsSheets) {
    if (std::system("pdfinfo -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfinfo";
    for (const Format format : {Format::pdf, Format::pdf_images}) {
        SCOPED_TRACE(format == Format::pdf ? "drawn" : "images");
        tvtest::TempDir dir;
        auto job = start(format, "OUT.PDF", {8.5, 11}, "first name");
        // The program's title comes first and names the file; the first
        // sheet begins page 1, the third page 2.
        const std::string title = "R\xC3\xA9sum\xC3\xA9 (draft).PRN";
        const std::string text = "title " + std::to_string(title.size()) + "\n" + title +
                                 "\nline 1 3 100 120 30 4\nPage\n"
                                 "line 2 4755 100 120 30 4\nNext\n";
        feed_text(*job, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        feed(*job, inked_blank_inked.data(), inked_blank_inked.size());
        finish(*job);
        const std::string pdf = read_file("OUT.PDF");
        EXPECT_EQ(count(pdf, "/Type /Page /Parent 1 0 R /MediaBox \\[ 0 0 612 792 \\] /Rotate 270 "), 3);
        const std::string info = tvtest::command_output("pdfinfo -isodates OUT.PDF");
        EXPECT_NE(info.find("Title:           R\xC3\xA9sum\xC3\xA9 (draft).PRN\n"), std::string::npos) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Creator: +Tor-Vel \\d+\\.\\d+\\.\\d+\n"))) << info;
        EXPECT_NE(info.find("Page rot:        270\n"), std::string::npos) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("CreationDate: +20\\d\\d-"))) << info;
        if (format == Format::pdf && std::system("mutool -v >/dev/null 2>&1") == 0) {
            const std::string outline = tvtest::command_output("mutool show OUT.PDF outline");
            EXPECT_NE(outline.find("\"Sheet 1 \xE2\x80\x94 page 1\""), std::string::npos) << outline;
            EXPECT_NE(outline.find("\"Sheet 2\""), std::string::npos) << outline;
            EXPECT_NE(outline.find("\"Sheet 3 \xE2\x80\x94 page 2\""), std::string::npos) << outline;
        }
        EXPECT_EQ(std::system("qpdf --check OUT.PDF >/dev/null 2>&1"), 0);
    }
}

// A file made with SOURCE_DATE_EPOCH set is dated by it.
TEST(PdfFile, TheCreationDateFollowsSourceDateEpoch) {
    tvtest::TempDir dir;
    const char* saved = std::getenv("SOURCE_DATE_EPOCH");
    const std::string was = saved ? saved : "";
    ::setenv("SOURCE_DATE_EPOCH", "86400", 1);
    struct Restore {
        bool had;
        std::string value;
        ~Restore() { had ? ::setenv("SOURCE_DATE_EPOCH", value.c_str(), 1) : ::unsetenv("SOURCE_DATE_EPOCH"); }
    } restore{saved != nullptr, was};
    render_pdf("OUT.PDF", inked_blank_inked, {8.5, 11});
    EXPECT_EQ(count(read_file("OUT.PDF"), "/CreationDate \\(D:19700102000000Z\\)"), 1);
}

// A PDF of images is the PNG sheets, pixel for pixel.
TEST(PdfFile, AnInterpreterPaintsExactlyTheStruckDotsOfTheImages) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ghostscript";
    tvtest::TempDir dir;
    // Rows of graphics columns, the last ones past the right edge, lines
    // close enough for dots to overlap, the last ones on a second sheet.
    Bytes stream;
    std::mt19937 random(7);
    for (int row = 0; row < 12; ++row) {
        stream.insert(stream.end(), {27, 'L', 0x20, 1});  // 288 columns
        for (int c = 0; c < 288; ++c) stream.push_back(static_cast<std::uint8_t>(random() & random()));
        stream.insert(stream.end(), {13, 27, 'J', static_cast<std::uint8_t>(5 + 3 * row)});
    }
    const Paper paper{2, 1};
    std::vector<Bitmap> want;
    Printer p = make_printer(paper.width_in, paper.height_in, [&](Sheet&& sheet) {
        want.push_back(make_bitmap(2 * 1440, 1080));
        stamp_dots(want.back(), sheet.dots);
    });
    feed_printer(p, stream.data(), stream.size());
    const int sheets = finish_printer(p);
    ASSERT_EQ(sheets, 2);
    const Bitmap& b = want.front();

    {
        render_pdf("OUT.PDF", stream, paper, Format::pdf_images);
        ASSERT_EQ(std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -r288 -dFirstPage=1 "
                              "-dLastPage=1 -sOutputFile=PAGE.PBM OUT.PDF"),
                  0);
        int width = 0, height = 0;
        const std::vector<bool> pixels = tvtest::read_pbm(read_file("PAGE.PBM"), width, height);
        ASSERT_FALSE(pixels.empty());
        // Turned, the sheet's top right corner is shown at the top left.
        ASSERT_EQ(width, b.height);
        ASSERT_EQ(height, b.width);
        int differing = 0, black = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool shown = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                black += shown;
                differing += shown != pixel_is_dot(b, b.width - 1 - y, x);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(black, 1000);
    }
}

}  // namespace
}  // namespace tv::preview
