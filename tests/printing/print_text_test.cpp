/*
 * Tests how a print file's text is read before printing: choosing UTF-8 or code page 437 from its
 * start, dropping a byte order mark, refusing UTF-16 with a reason, expanding tabs and failing on
 * lines that are too long. The PrintFileReading fixture writes R.PRN into a temporary folder,
 * opens it with the print run's reader, picks the reading and fills the emptied page buffer with
 * read_page. Later read_page calls go on through the same open file. PrintedLetters instead prints
 * whole jobs to a capture printer, using a font in which every letter differs, so two inputs can
 * be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "files/files.h"
#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "printing/page_buffer.h"
#include "printing/print_run.h"
#include "printing/print_text.h"
#include "printing/printing_state.h"
#include "support/batch_print.h"
#include "support/font_fixture.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"

namespace {

using tv::Settings;

// Each case gives the bytes looked at and whether they are the whole file. A sequence cut at the
// end counts as UTF-8 only when more of the file may follow.
TEST(PrintText, Utf8Detection) {
    struct {
        const char* name;
        std::string start;
        bool whole;
        bool utf8;
    } cases[] = {
        {"plain ASCII", "LINE 1\r\n", true, false},
        {"an accented letter", "caf\xC3\xA9\n", true, true},
        {"a byte order mark alone", "\xEF\xBB\xBFTEXT", true, true},
        {"box drawing of code page 437 forming no sequence", "\xDA\xC4\xC4\xBF\r\n\xB3  \xB3", true, false},
        {"code page 437 letters that happen to pair", "\xC4\xB3 \x82", true, false},
        {"an overlong form", "\xC0\xAF", true, false},
        {"a surrogate", "\xED\xA0\x80", true, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", true, false},
        {"a sequence cut by the end of the view", "abc\xE2\x94", false, true},
        {"a sequence cut by the end of the file", "abc\xE2\x94", true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::looks_like_utf8(c.start, c.whole), c.utf8) << c.name;
}

// Tabs move to the next multiple of the distance, counted from the line's start. For "AB\tC\tD" at
// 4, C lands in column 5 and D in column 9. A tab already on a boundary, as after ABCDEFGH, moves
// a full 8. A distance of 0 leaves the tab in place, and 1 gives one blank.
TEST(PrintText, LinesAndTabs) {
    struct {
        std::string line;
        int distance;
        std::string expanded;
    } tabs[] = {
        {"A\tB", 8, "A       B"},     {"\tX", 8, "        X"}, {"ABCDEFGH\tI", 8, "ABCDEFGH        I"},
        {"AB\tC\tD", 4, "AB  C   D"}, {"A\tB", 0, "A\tB"},     {"A\tB", 1, "A B"},
    };
    for (const auto& t : tabs) {
        std::string line = t.line;
        tv::expand_tabs(line, t.distance);
        EXPECT_EQ(line, t.expanded) << t.line << " by " << t.distance;
    }
}

// The print file read page by page as the print run reads it.
struct PrintFileReading : ::testing::Test {
    tvtest::TempDir dir;
    // Starts from default settings each time, since tests here change the encoding and tab
    // distance in the shared settings.
    void SetUp() override {
        tv::settings = Settings{};
        tv::apply_defaults();
    }
    // Closes the reader that the last read or case left open.
    void TearDown() override { tv::close_text(tv::printing_state.print_file_reader); }

    // Returns only the lines read, at most `lines`. The reader stays open, so a test can call
    // read_page for the pages after.
    std::vector<std::string> read(const std::string& bytes, int lines = 120) {
        tvtest::write_file("R.PRN", bytes);
        EXPECT_EQ(tv::open_text(tv::printing_state.print_file_reader, "R.PRN"), 0);
        // The reading is picked once the file is open and before the first page is read.
        tv::choose_print_text_reading(tv::printing_state.print_file_reader);
        tv::empty_page_buffer();
        const int n = tv::read_page(lines);
        return {tv::printing_state.page_buffer.lines.begin(), tv::printing_state.page_buffer.lines.begin() + n};
    }
};

// With the automatic reading, the mark at the start is dropped and the é becomes one byte. A mark
// later in the file prints as nothing, which leaves an empty second line. Forced to code page 437,
// the three bytes are kept.
TEST_F(PrintFileReading, ByteOrderMarkIsSkippedOnlyAtTheStart) {
    EXPECT_EQ(read("\xEF\xBB\xBF"
                   "A\xC3\xA9\n\xEF\xBB\xBF"),
              (std::vector<std::string>{"A\x82", ""}));  // elsewhere a zero-width no-break space
    tv::settings.text_encoding = Settings::TextEncoding::cp437;
    EXPECT_EQ(read("\xEF\xBB\xBF"
                   "A\n"),
              (std::vector<std::string>{"\xEF\xBB\xBF"
                                        "A"}));
}

// UTF-16 is refused with a reason, with or without its byte order mark;
// text with a few zero bytes, or forced to code page 437, is read.
TEST_F(PrintFileReading, Utf16IsRefusedWithItsReason) {
    using namespace std::string_literals;
    // Without a mark, the two UTF-16 cases are refused with the -f option naming their byte order.
    // Text with a few scattered zero bytes is read, and so is a file of only four bytes.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // a piece of it; "" none
    } cases[] = {
        {"little-endian with a mark", "\xFF\xFEH\0I\0"s, "byte order mark"},
        {"big-endian with a mark", "\xFE\xFF\0H\0I"s, "byte order mark"},
        {"little-endian without", "R\0e\0g\0i\0o\0n\0 \0\x31\0\r\0\n\0"s, "-f UTF-16LE"},
        {"big-endian without", "\0R\0e\0g\0i\0o\0n\0 \0\x31\0\r\0\n"s, "-f UTF-16BE"},
        {"a few zero bytes in text", "ABC\0DEF\0GHIJKL\r\n"s, ""},
        {"too short to tell", "A\0B\0"s, ""},
        {"plain text", "Region 1\r\n"s, ""},
    };
    for (const auto& c : cases) {
        tvtest::write_file("R.PRN", c.bytes);
        ASSERT_EQ(tv::open_text(tv::printing_state.print_file_reader, "R.PRN"), 0);
        // The reason comes from the opened reader before any page is read; an empty reason means
        // the file will be read.
        const std::string reason = tv::unread_text_reason(tv::printing_state.print_file_reader);
        tv::close_text(tv::printing_state.print_file_reader);
        if (*c.reason == '\0') EXPECT_EQ(reason, "") << c.name;
        else EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
    // Forced to code page 437, even bytes shaped like UTF-16 are read as they are.
    tv::settings.text_encoding = Settings::TextEncoding::cp437;
    tvtest::write_file("R.PRN", "R\0e\0g\0i\0o\0n\0"s);
    ASSERT_EQ(tv::open_text(tv::printing_state.print_file_reader, "R.PRN"), 0);
    EXPECT_EQ(tv::unread_text_reason(tv::printing_state.print_file_reader), "") << "forced, it is read as it is";
}

TEST_F(PrintFileReading, CodePage437BoxDrawingStaysAsItIs) {
    // The box bytes are no valid UTF-8 and pass through unchanged. The tab after the first box
    // byte becomes seven blanks, reaching column 9 at the default distance.
    const std::string box = "\xDA\xC4\xC4\xBF\r\n\xB3\t\xB3\r\n\xC0\xC4\xC4\xD9\r\n";
    EXPECT_EQ(read(box), (std::vector<std::string>{"\xDA\xC4\xC4\xBF", "\xB3       \xB3", "\xC0\xC4\xC4\xD9"}));
}

TEST_F(PrintFileReading, ForcedReadings) {
    tv::settings.text_encoding = Settings::TextEncoding::utf8;
    // Forced UTF-8 turns the three-byte letter into one code page 437 byte. A lone byte that is no
    // UTF-8 sequence is kept as it is, so both come out as the same byte.
    EXPECT_EQ(read("\xE2\x94\x80 \xC4\n"), (std::vector<std::string>{"\xC4 \xC4"}));
    tv::settings.text_encoding = Settings::TextEncoding::cp437;
    // Forced code page 437 leaves a UTF-8 pair as its two bytes.
    EXPECT_EQ(read("\xC3\xA9\n"), (std::vector<std::string>{"\xC3\xA9"}));
}

TEST_F(PrintFileReading, TabsCountFromTheLineAfterAnOpeningFormFeed) {
    tv::settings.tab_distance = 4;
    // Five lines are asked for, but the form feed ends the page after "A". Its line is held over
    // with the tab already expanded from the character after the form feed: four blanks at
    // distance 4.
    read("A\r\n\f\tB\r\nC\tD\r\n", 5);
    EXPECT_EQ(tv::printing_state.page_buffer.held_over, "\f    B");
    // The next page takes the held-over line without its form feed, then "C\tD", whose tab counts
    // from the line start.
    EXPECT_EQ(tv::read_page(5), 2);
    EXPECT_EQ(tv::printing_state.page_buffer.lines[0], "    B");
    EXPECT_EQ(tv::printing_state.page_buffer.lines[1], "C   D");
}

TEST_F(PrintFileReading, AnInvalidSequenceAfterTheFirst64KiBPrintsAsCodePage437) {
    // The é in the first 64 KiB settles the reading as UTF-8.
    std::string text = "\xC3\xA9\n";
    while (text.size() < 70000) text += std::string(99, 'x') + "\n";
    // Past that part, a byte that begins no valid sequence is kept as its own code page 437 byte.
    // The é after it is still converted, so both end up as the same byte.
    text += "\x82\xC3\xA9\n";
    const auto lines = read(text);
    EXPECT_EQ(lines.front(), "\x82");
    std::string last;
    // Reads the rest of the file page by page, keeping the last line that has text.
    while (tv::read_page(120) > 0)
        for (const auto& l : tv::printing_state.page_buffer.lines)
            if (!l.empty()) last = l;
    EXPECT_EQ(last, "\x82\x82");
}

TEST_F(PrintFileReading, ASequenceCutByThe64KiBBoundary) {
    // The only multi-byte sequence of the file straddles the end of the
    // part that is looked at: still UTF-8, and the letter comes out whole.
    std::string text;
    while (text.size() < tv::text_peek_limit - 100) text += std::string(99, 'x') + "\n";
    text += std::string(tv::text_peek_limit - 1 - text.size(), 'y');
    text +=
        "\xE2\x94\x80"
        "z\n";
    ASSERT_EQ(static_cast<unsigned char>(text[tv::text_peek_limit - 1]), 0xE2);
    read(text);
    std::string last;
    while (tv::read_page(120) > 0)
        for (const auto& l : tv::printing_state.page_buffer.lines)
            if (!l.empty()) last = l;
    // The letter came out as one byte before z, so the cut sequence was neither refused nor split.
    EXPECT_EQ(last.substr(last.size() - 2), "\xC4z");
}

// A line with more letters than a line holds fails at its number; the
// limit counts letters, not the bytes of UTF-8.
TEST_F(PrintFileReading, ALineTooLongIsNamedAndItsLettersCounted) {
    const std::string e_acute = "\xC3\xA9";
    auto repeated = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t k = 0; k < n; ++k) out += s;
        return out;
    };
    // most is a line's limit in letters; a UTF-8 line of most two-byte letters is twice as many
    // bytes and still fits.
    const std::size_t most = tv::max_line_length;
    struct Case {
        const char* what;
        std::string text;
        int failing_line;  // 0: read whole
    } cases[] = {
        {"code page 437, the longest line", std::string(most, 'x') + "\r\n", 0},
        {"code page 437, one letter more", "A\r\n" + std::string(most + 1, 'x') + "\r\n", 2},
        {"UTF-8, the longest line in letters", repeated(e_acute, most) + "\r\n", 0},
        {"UTF-8, one letter more", "A\r\nB\r\n" + repeated(e_acute, most + 1) + "\r\n", 3},
        {"UTF-8 far beyond what a line holds", repeated(e_acute, 4 * most), 1},
        {"tabs that expand past the limit", "A\r\n" + std::string(most / 8 + 1, '\t') + "\r\n", 2},
    };
    // In the tab case, most/8 + 1 tabs at distance 8 cover more than most columns, so the limit is
    // checked after expansion.
    for (const Case& c : cases) {
        try {
            std::vector<std::string> lines = read(c.text);
            // Reading to the end means a case expected to succeed cannot fail on a later page.
            while (tv::read_page(120) > 0) {}
            EXPECT_EQ(c.failing_line, 0) << c.what;
            if (c.failing_line == 0) {
                // A whole line is most bytes after conversion, since each two-byte é becomes one
                // byte.
                EXPECT_EQ(lines.back().size(), most) << c.what;
            }
        } catch (const tv::ProgramError& e) {
            // An overlong line raises ProgramError with code 14, and its location is the 1-based
            // line number in the file.
            EXPECT_EQ(e.code, 14) << c.what;
            EXPECT_EQ(e.location, c.failing_line) << c.what;
        }
    }
}

// A file read as code page 437 because its first 64 KiB are plain ASCII
// that holds UTF-8 further on gets a word in the closing line.
TEST_F(PrintFileReading, UTF8AfterThe64KiBThatDecideTheReadingIsTold) {
    std::string ascii;
    int lines = 0;
    // Adds 100-byte lines until they pass the peek limit, so everything looked at is ASCII. lines
    // counts them, which puts "Café" at line lines + 2.
    while (ascii.size() <= tv::text_peek_limit) {
        ascii += std::string(99, 'x') + "\n";
        ++lines;
    }
    struct Case {
        const char* what;
        std::string rest;
        Settings::TextEncoding encoding;
        std::string said;
    } cases[] = {
        {"UTF-8 letters", "plain\nCaf\xC3\xA9\nna\xC3\xAFve\n", Settings::TextEncoding::automatic,
         "Read as code page 437 (its first 64 KiB are plain ASCII), the file holds UTF-8 letters from line " +
             std::to_string(lines + 2) + " on: /UTF8 prints them as UTF-8."},
        {"UTF-8, then a byte that is not", "Caf\xC3\xA9\n\x82\n", Settings::TextEncoding::automatic, ""},
        {"code page 437 letters", "\x82t\x82\n", Settings::TextEncoding::automatic, ""},
        {"code page 437 asked for", "Caf\xC3\xA9\n", Settings::TextEncoding::cp437, ""},
        {"plain ASCII throughout", "end\n", Settings::TextEncoding::automatic, ""},
    };
    // UTF-8 that later meets an invalid byte gets no advice. Neither does code page 437 text nor
    // an explicit code page 437 request.
    for (const Case& c : cases) {
        tv::settings.text_encoding = c.encoding;
        read(ascii + c.rest);
        // The advice is asked for only after the whole file has been read.
        while (tv::read_page(120) > 0) {}
        EXPECT_EQ(tv::reading_advice(), c.said) << c.what;
    }
}

// The same page printed from a UTF-8 file with tabs and from the code
// page 437 file of its letters gives the same stream and the same screen.
struct PrintedLetters : ::testing::Test {
    tvtest::TempDir dir;
    tv::HeadlessBackend* screen = nullptr;
    tv::CapturePrinter* printer = nullptr;

    void SetUp() override {
        screen = &tv::use_headless();
        printer = &tv::use_capture_printer();
        tvtest::use_batch_print_settings();
        // Every letter different: its code in dots down the first column.
        tvtest::FontPicture f{12, 5, 1, 8, 3};
        f.last_code = 254;
        // Each code from 33 to 254 gets eight rows, one per bit, with B where the bit is set.
        // Every byte therefore prints its own column of dots, and any changed byte changes the
        // stream.
        for (int c = 33; c <= 254; ++c)
            for (int bit = 0; bit < 8; ++bit) f.letters[c].push_back((c >> bit) & 1 ? "B" : " ");
        tvtest::write_file("T.FNT", tvtest::font_bytes(f));
    }

    // Clears the capture first, so the result holds only the bytes of this job.
    std::string print(const std::string& text) {
        tvtest::write_file("R.PRN", text);
        printer->bytes.clear();
        EXPECT_EQ(tv::print_without_prompt().outcome, tv::PrintOutcome::printed);
        return std::string(printer->bytes.begin(), printer->bytes.end());
    }
};

TEST_F(PrintedLetters, Utf8AndTabsPrintAsTheirCodePage437Letters) {
    // The expected file holds the code page 437 bytes with the tab already expanded to column 9.
    const std::string expected = print("caf\x82  \xC4\xC4\xB3 \"q\" \xE0\r\nA       B\r\n");
    const std::string utf8 =
        print("caf\xC3\xA9  \xE2\x94\x80\xE2\x94\x80\xE2\x94\x82 \xE2\x80\x9Cq\xE2\x80\x9D \xCE\xB1\r\nA\tB\r\n");
    EXPECT_EQ(utf8, expected);
}

TEST_F(PrintedLetters, TabsZeroPrintsOneEmptyCell) {
    tv::settings.tab_distance = 0;
    // expand_tabs leaves a tab in place at distance 0, yet printing it gives one empty cell, the
    // same stream as a blank.
    EXPECT_EQ(print("A\tB\r\n"), print("A B\r\n"));
}

}  // namespace
