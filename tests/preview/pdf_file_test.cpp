// The preview's PDF as a reader sees it: a cross-reference table that
// finds every object, pages that a PDF interpreter paints black exactly
// where the printer struck its dots, and pages turned for viewing.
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
#include "support/temp_dir.h"

namespace tv::preview {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tvtest::read_file;

// A dot at the top left, a blank sheet, a dot one inch in and down.
const Bytes inked_blank_inked = {27, 'L', 1, 0, 0x80, 12, 12, 27, 'J', 216, 27, '$', 60, 0, 27, 'L', 1, 0, 0x80};

std::string render_pdf(const std::string& path, const Bytes& stream, Paper paper, bool turn,
                       Format format = Format::pdf) {
    auto job = start(format, path, paper, turn);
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
        EXPECT_EQ(render_pdf("OUT.PDF", inked_blank_inked, {4, 2}, false, format), "3 sheets written to OUT.PDF");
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

TEST(PdfFile, TurnedPagesKeepTheirBoxAndContents) {
    tvtest::TempDir dir;
    render_pdf("FLAT.PDF", inked_blank_inked, {8.5, 11}, false);
    render_pdf("TURNED.PDF", inked_blank_inked, {8.5, 11}, true);
    const std::string flat = read_file("FLAT.PDF");
    const std::string turned = read_file("TURNED.PDF");
    EXPECT_EQ(count(flat, "/Rotate"), 0);
    EXPECT_EQ(count(turned, "/Type /Page /Parent 1 0 R /MediaBox \\[ 0 0 612 792 \\] /Rotate 270 "), 3);
    EXPECT_EQ(count(turned, "/Rotate"), 3);
    // Up to their cross-reference tables, the files differ in the turns alone.
    const auto objects = [](const std::string& pdf) { return pdf.substr(0, pdf.rfind("\nxref\n")); };
    EXPECT_EQ(std::regex_replace(objects(turned), std::regex(" /Rotate 270"), ""), objects(flat));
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
        want.push_back(make_bitmap(2 * 1440, 216));
        stamp_dots(want.back(), sheet.dots);
    });
    feed_printer(p, stream.data(), stream.size());
    const int sheets = finish_printer(p);
    ASSERT_EQ(sheets, 2);
    const Bitmap& b = want.front();

    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn ? "turned" : "flat");
        render_pdf("OUT.PDF", stream, paper, turn, Format::pdf_images);
        ASSERT_EQ(std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -r288 -dFirstPage=1 "
                              "-dLastPage=1 -sOutputFile=PAGE.PBM OUT.PDF"),
                  0);
        int width = 0, height = 0;
        const std::vector<bool> pixels = tvtest::read_pbm(read_file("PAGE.PBM"), width, height);
        ASSERT_FALSE(pixels.empty());
        // Turned, the sheet's top right corner is shown at the top left.
        ASSERT_EQ(width, turn ? b.height : b.width);
        ASSERT_EQ(height, turn ? b.width : b.height);
        int differing = 0, black = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool shown = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                black += shown;
                differing += shown != (turn ? pixel_is_dot(b, b.width - 1 - y, x) : pixel_is_dot(b, x, y));
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(black, 1000);
    }
}

}  // namespace
}  // namespace tv::preview
