// The preview's PDF reads as the printed text: poppler's pdftotext gives
// the lines of the print file in order (its own letters, tabs as the
// spaces they became, whatever the magnification or double strike), and
// so do mupdf and ghostscript, the boxes of its words lie over the printed
// letters, and the pin columns read as no letters at all. The records of
// the text sent beside the stream are read whole or refused, and placed on
// the sheets they lie on in whatever order they came.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/settings.h"
#include "charset/cp437.h"
#include "preview/preview.h"
#include "preview/text_layer.h"
#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "printing/print_run.h"
#include "support/batch_print.h"
#include "support/command_output.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"

namespace tv::preview {
namespace {

using tvtest::read_file;

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Prints `text` with the shipped font `font` as the program does, with
// `adjust` changing the settings, and draws the stream and its text into
// OUT.PDF.
template <typename Adjust>
void preview_of(const std::string& text, const char* font, Adjust adjust, Format format = Format::pdf) {
    std::filesystem::copy_file(std::string(TORVEL_SOURCE_DIR) + "/fonts/" + font + ".FNT", "T.FNT",
                               std::filesystem::copy_options::overwrite_existing);
    tv::use_headless();
    auto& printer = tv::use_capture_printer();
    tvtest::use_batch_print_settings();
    adjust();
    tvtest::write_file("R.PRN", text);
    ASSERT_EQ(tv::print_without_prompt().outcome, tv::PrintOutcome::printed);
    auto job = start(format, "OUT.PDF", {8.5, 11});
    feed_text(*job, reinterpret_cast<const std::uint8_t*>(printer.text_records.data()), printer.text_records.size());
    feed(*job, printer.bytes.data(), printer.bytes.size());
    finish(*job);
}

// Runs of blanks as one, none at either end; a line's end (CR) and a page's
// (form feed) are no letters.
std::string squeezed(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == '\r' || c == '\f') continue;
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The lines of `text` that are not blank, squeezed.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = squeezed(text.substr(at, end - at));
        if (!line.empty()) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

struct Case {
    const char* name;
    std::string text;      // the print file
    std::string expected;  // its lines as read back
    const char* font;
    void (*adjust)();
};

TEST(TextLayer, PdftotextGivesThePrintedLinesInOrder) {
    if (!have("pdftotext")) GTEST_SKIP() << "no pdftotext";
    const std::string report = read_file(std::string(TORVEL_SOURCE_DIR) + "/examples/REPORT.PRN");
    const Case cases[] = {
        {"the example report", report, report, "NARROW", [] {}},
        {"UTF-8 with accents",
         "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
         "e \xC3\xA0 la fran\xC3\xA7"
         "aise\nNa\xC3\xAFve "
         "\xC3\x85ngstr\xC3\xB6m, se\xC3\xB1or \xE2\x80\x94 \xC2\xBD \xC3\x9F\n",
         "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
         "e \xC3\xA0 la fran\xC3\xA7"
         "aise\nNa\xC3\xAFve "
         "\xC3\x85ngstr\xC3\xB6m, se\xC3\xB1or - \xC2\xBD \xC3\x9F\n",
         "NARROW", [] {}},
        {"a tab-indented source", "int main() {\n\tif (ok)\n\t\treturn 0;\n}\n",
         "int main() {\n        if (ok)\n                return 0;\n}\n", "NARROW", [] {}},
        {"magnified", "Twice as wide\nand twice as high\n", "Twice as wide\nand twice as high\n", "NARROW",
         [] { tv::settings.width_magnification = "2", tv::settings.height_magnification = "2"; }},
        {"double struck", "Struck twice\nover\n", "Struck twice\nover\n", "NARROW",
         [] { tv::settings.double_strike = "Y"; }},
    };
    for (const Case& each : cases)
        for (const Format format : {Format::pdf, Format::pdf_images}) {
            const Case* c = &each;
            SCOPED_TRACE(c->name);
            SCOPED_TRACE(format == Format::pdf ? "drawn" : "images");
            tvtest::TempDir dir;
            preview_of(c->text, c->font, c->adjust, format);
            const std::string read = tvtest::command_output("pdftotext -layout -enc UTF-8 OUT.PDF - 2>&1");
            std::vector<std::string> want = lines_of(c->expected);
            // The report draws its rules with the box letters of code page 437.
            if (c->text == report) {
                want.clear();
                for (const std::string& line : lines_of(c->expected)) {
                    std::string utf8;
                    for (const char b : line) {
                        const auto u = cp437_to_unicode(static_cast<std::uint8_t>(b));
                        if (u < 0x80) utf8 += static_cast<char>(u);
                        else if (u < 0x800) utf8 += {char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))};
                        else utf8 += {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F))};
                    }
                    want.push_back(utf8);
                }
            }
            EXPECT_EQ(lines_of(read), want) << read;
        }
}

// mupdf and ghostscript read the same lines as poppler, and read the pin
// columns as no letters either: a page of pins without text, and the
// pins under the lines of a print file.
TEST(TextLayer, MupdfAndGhostscriptGiveOnlyThePrintedLines) {
    const struct {
        const char* name;
        const char* tool;
        const char* command;
    } readers[] = {
        {"mupdf", "mutool", "mutool draw -q -F txt -o - OUT.PDF 2>/dev/null"},
        {"ghostscript", "gs", "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=txtwrite -sOutputFile=- OUT.PDF 2>&1"},
    };
    std::vector<std::uint8_t> pins;
    for (int row = 0; row < 6; ++row) {
        pins.insert(pins.end(), {27, 'L', 0, 1});
        for (int c = 0; c < 256; ++c) pins.push_back(static_cast<std::uint8_t>(c));
        pins.insert(pins.end(), {13, 10});
    }
    const std::string source = "int main() {\n\tif (ok)\n\t\treturn 0;\n}\n";
    const std::string accents = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m\n";
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        if (!have(reader.tool)) continue;
        {
            tvtest::TempDir dir;
            auto job = start(Format::pdf, "OUT.PDF", {8.5, 11});
            feed(*job, pins.data(), pins.size());
            finish(*job);
            const std::string read = tvtest::command_output(reader.command);
            EXPECT_EQ(lines_of(read), std::vector<std::string>{}) << read;
        }
        for (const std::string& text : {source, accents}) {
            tvtest::TempDir dir;
            preview_of(text, "NARROW", [] {});
            const std::string read = tvtest::command_output(reader.command);
            const std::vector<std::string> want =
                text == source ? lines_of("int main() {\n        if (ok)\n                return 0;\n}\n")
                               : lines_of(text);
            EXPECT_EQ(lines_of(read), want) << read;
        }
    }
}

// A grey map (P5) read back: ink below the middle.
struct Grey {
    int width = 0, height = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const { return ink[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Grey read_pgm(const std::string& name) {
    Grey g;
    const std::string bytes = read_file(name);
    std::smatch m;
    if (!std::regex_search(bytes, m, std::regex("^P5\\s+(\\d+)\\s+(\\d+)\\s+255\\s"))) return g;
    g.width = std::stoi(m[1]);
    g.height = std::stoi(m[2]);
    const std::size_t at = std::size_t(m.length(0));
    g.ink.resize(std::size_t(g.width) * std::size_t(g.height));
    for (std::size_t i = 0; i < g.ink.size() && at + i < bytes.size(); ++i)
        g.ink[i] = static_cast<unsigned char>(bytes[at + i]) < 128;
    return g;
}

TEST(TextLayer, EachWordsBoxLiesOverItsPrintedLetters) {
    if (!have("pdftotext") || !have("pdftoppm")) GTEST_SKIP() << "no poppler";
    const struct {
        const char* name;
        void (*adjust)();
    } cases[] = {
        {"plain", [] {}},
        {"magnified", [] { tv::settings.width_magnification = "2", tv::settings.height_magnification = "3"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tvtest::TempDir dir;
        preview_of("Region North South\n\n   East West\nlast line here\n", "NARROW", c.adjust);
        // The page as a viewer shows it, at a point a pixel: the boxes'
        // own units.
        ASSERT_EQ(std::system("pdftoppm -gray -r 72 -singlefile OUT.PDF PAGE"), 0);
        const Grey page = read_pgm("PAGE.pgm");
        ASSERT_GT(page.width, page.height);  // turned for reading
        const std::string boxes = tvtest::command_output("pdftotext -bbox OUT.PDF -");
        const std::regex word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        std::vector<std::string> words;
        for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
            const auto& m = *it;
            words.push_back(m[5]);
            SCOPED_TRACE(m[5].str());
            const int x0 = int(std::stod(m[1])), y0 = int(std::stod(m[2]));
            const int x1 = int(std::stod(m[3])), y1 = int(std::stod(m[4]));
            ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= page.width && y1 <= page.height && x0 < x1 && y0 < y1);
            // Ink lies under the box, in each fifth of its length, and
            // none just outside its ends along the line (the words next to
            // it are a blank away).
            for (int part = 0; part < 5; ++part) {
                const int from = x0 + (x1 - x0) * part / 5, to = x0 + (x1 - x0) * (part + 1) / 5;
                int inked = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = from; x < to; ++x) inked += page.at(x, y);
                EXPECT_GT(inked, 0) << "fifth " << part;
            }
            int beyond = 0;
            for (int y = y0; y < y1; ++y)
                for (const int x : {x0 - 2, x1 + 1})
                    if (x >= 0 && x < page.width) beyond += page.at(x, y);
            EXPECT_EQ(beyond, 0);
        }
        EXPECT_EQ(words,
                  (std::vector<std::string>{"Region", "North", "South", "East", "West", "last", "line", "here"}));
    }
}

// The pin columns alone (a stream drawn without its text) read as nothing.
TEST(TextLayer, PinColumnsReadAsNoLetters) {
    if (!have("pdftotext")) GTEST_SKIP() << "no pdftotext";
    tvtest::TempDir dir;
    std::vector<std::uint8_t> stream;
    for (int row = 0; row < 6; ++row) {
        stream.insert(stream.end(), {27, 'L', 0, 1});
        for (int c = 0; c < 256; ++c) stream.push_back(static_cast<std::uint8_t>(c));
        stream.insert(stream.end(), {13, 10});
    }
    auto job = start(Format::pdf, "OUT.PDF", {8.5, 11});
    feed(*job, stream.data(), stream.size());
    finish(*job);
    EXPECT_EQ(lines_of(tvtest::command_output("pdftotext -layout OUT.PDF -")), std::vector<std::string>{});
}

TEST(TextLayer, RecordsAreReadWholeAcrossPiecesOrRefused) {
    TextRecords records;
    const std::string sent = "title 5\nA.PRN\nline 1 3 100 120 30 6\n(a)\\ b\nline 2 9 0 1 1 0\n\n";
    for (const char c : sent) read_text_records(records, std::string_view(&c, 1));
    EXPECT_TRUE(records_whole(records));
    EXPECT_EQ(records.title, "A.PRN");
    ASSERT_EQ(records.lines.size(), 1u);  // the blank line is no line to read
    EXPECT_EQ(records.lines[0].letters, "(a)\\ b");
    std::string content;
    std::array<bool, 256> used{};
    EXPECT_EQ(place_text(records, 0, 2376, 792, content, used), 1);
    EXPECT_NE(content.find("(\\(a\\)\\\\ b)Tj"), std::string::npos) << content;
    EXPECT_TRUE(records.lines.empty());

    // Sent out of order: each sheet still gets its own lines, in the order
    // they lie down it, and keeps none of the others'.
    TextRecords later;
    read_text_records(later, "line 2 2400 0 120 30 1\nC\nline 1 40 0 120 30 1\nB\nline 1 3 0 120 30 1\nA\n");
    std::string first, second;
    EXPECT_EQ(place_text(later, 0, 2376, 792, first, used), 1);
    EXPECT_LT(first.find("(A)Tj"), first.find("(B)Tj"));
    EXPECT_EQ(first.find("(C)"), std::string::npos) << first;
    EXPECT_EQ(place_text(later, 2376, 2376, 792, second, used), 2);
    EXPECT_NE(second.find("(C)Tj"), std::string::npos) << second;
    EXPECT_TRUE(later.lines.empty());

    for (const char* bad : {"page 1\n", "line 1 2 3\n", "line 1 3 100 120 0 1\na\n", "title 2\nabc\n",
                            "line 1 3 100 120 30 x\n", "title 99999999999\n"}) {
        SCOPED_TRACE(bad);
        TextRecords r;
        EXPECT_THROW(read_text_records(r, bad), TextError);
    }
}

}  // namespace
}  // namespace tv::preview
