// torvel-cups as a shop runs it: a job is refused before its first byte or
// printed whole, its stream always ends on a printer command with the sheet
// fed out (a cancelled job too), the pages asked for are printed, each
// sheet fed is a PAGE: line, and a bad option is warned of and its default
// used.
#include <signal.h>

#include "cupsfilter/filter_run.h"

namespace {

using namespace filtertest;

const std::string report = source + "/examples/REPORT.PRN";
constexpr long letter_sheet = 11 * 216;  // the PPD's default paper, in the feed's 1/216 inch

// How a stream moves the paper: the feed in all, in 1/216 inch, and
// whether it ends right after a whole command (a graphics line with all
// its columns, a line spacing with its value).
struct Walk {
    long feed = 0;
    bool whole = false;
};

Walk walk(const std::string& stream) {
    Walk w;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(stream[i]); };
    long spacing = 36;
    std::size_t i = 0;
    while (i < stream.size()) {
        const unsigned char c = byte(i);
        if (c == 27) {
            if (i + 1 >= stream.size()) return w;
            const unsigned char k = byte(i + 1);
            if (k == 'L') {
                if (i + 3 >= stream.size()) return w;
                i += 4 + byte(i + 2) + 256u * byte(i + 3);
            } else if (k == '3' || k == 'U') {
                if (i + 2 >= stream.size()) return w;
                if (k == '3') spacing = byte(i + 2);
                i += 3;
            } else if (k == 'O' || k == '2') {
                if (k == '2') spacing = 36;
                i += 2;
            } else {
                ADD_FAILURE() << "ESC " << int(k) << " at " << i;
                return w;
            }
        } else if (c == '\n') {
            w.feed += spacing;
            ++i;
        } else if (c == '\r' || c == '\f' || c == 24 || c == 127) {
            ++i;
        } else {
            ADD_FAILURE() << "byte " << int(c) << " at " << i;
            return w;
        }
    }
    w.whole = i == stream.size();
    return w;
}

// The PAGE: lines a log should hold for `sheets` sheets: 1 to `sheets`.
std::vector<std::string> page_lines(long sheets) {
    std::vector<std::string> lines;
    for (long s = 1; s <= sheets; ++s) lines.push_back("PAGE: " + std::to_string(s) + " 1");
    return lines;
}

// The pages the print run printed, from its "Printing page N" lines.
std::vector<std::string> pages_printed(const std::string& log) {
    std::vector<std::string> pages;
    for (const std::string& line : lines_starting(log, "DEBUG: Printing page "))
        pages.push_back(line.substr(std::string("DEBUG: Printing page ").size()));
    return pages;
}

TEST(FilterWholeJob, ALineTooLongRefusesTheJobBeforeItsFirstByte) {
    tvtest::TempDir dir;
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "a short line\n";
    write_file("long.txt", text + std::string(32768, 'W') + "\n");
    const FilterRun r = filter(dir.path, job_args("", "long.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty()) << r.out.size() << " bytes went out";
    EXPECT_TRUE(lines_starting(r.err, "PAGE:").empty()) << r.err;
    ASSERT_EQ(lines_starting(r.err, "ERROR: ").size(), 1u) << r.err;
    EXPECT_NE(r.err.find("Line 2001 is too long"), std::string::npos) << r.err;
}

TEST(FilterWholeJob, EachSheetFedIsAPageLineAndTheStreamEndsOnACommand) {
    const struct {
        const char* options;
        long sheets;
    } cases[] = {
        {"", 6},                                      // each page of the report runs over two sheets
        {"TorvelFont=NARROW", 3},                     // one sheet a page
        {"TorvelFont=NARROW TorvelLeftMargin=5", 6},  // the margin pushes every page onto a second sheet
        {"page-ranges=2-3", 4},
        {"TorvelFont=NARROW page-set=odd", 2},
    };
    for (const auto& c : cases) {
        tvtest::TempDir row;
        const FilterRun r = filter(row.path, job_args(c.options, report));
        EXPECT_EQ(r.status, 0) << c.options << "\n" << r.err;
        const Walk w = walk(r.out);
        EXPECT_TRUE(w.whole) << c.options;
        EXPECT_EQ(w.feed % letter_sheet, 0) << c.options;
        EXPECT_EQ(w.feed / letter_sheet, c.sheets) << c.options;
        EXPECT_EQ(lines_starting(r.err, "PAGE:"), page_lines(c.sheets)) << c.options;
    }
}

TEST(FilterWholeJob, PageRangesAndPageSetChooseThePrintRunsPages) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());  // four pages at ten lines a page
    const std::string ten = "TorvelLinesPerPage=10 ";
    const FilterRun plain = filter(dir.path, job_args(ten, "small.txt"));
    const struct {
        const char* options;
        std::vector<std::string> pages;
    } cases[] = {
        {"page-ranges=2-3", {"2", "3"}},      {"page-ranges=1,4", {"1", "4"}},
        {"page-ranges=3-", {"3", "4"}},       {"page-ranges=-2", {"1", "2"}},
        {"page-set=even", {"2", "4"}},        {"page-ranges=1-3 page-set=odd", {"1", "3"}},
        {"page-ranges=2-9", {"2", "3", "4"}},
    };
    for (const auto& c : cases) {
        const FilterRun r = filter(dir.path, job_args(ten + c.options, "small.txt"));
        EXPECT_EQ(r.status, 0) << c.options << "\n" << r.err;
        EXPECT_TRUE(lines_starting(r.err, "WARNING").empty()) << c.options << "\n" << r.err;
        EXPECT_EQ(pages_printed(r.err), c.pages) << c.options;
        EXPECT_TRUE(walk(r.out).whole) << c.options;
    }
    // From a page on, as the start page prints.
    EXPECT_TRUE(filter(dir.path, job_args(ten + "page-ranges=2-", "small.txt")).out ==
                filter(dir.path, job_args(ten + "TorvelStartPage=2", "small.txt")).out);

    const FilterRun none = filter(dir.path, job_args(ten + "page-ranges=7-9", "small.txt"));
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.empty());
    EXPECT_NE(
        none.err.find("ERROR: Nothing was printed: the file has 4 pages, none of them among the pages asked for."),
        std::string::npos)
        << none.err;

    // What cannot be done is warned of, and every page printed in order.
    for (const char* options : {"page-ranges=x", "page-ranges=3-2", "page-set=some", "outputorder=reverse"}) {
        const FilterRun r = filter(dir.path, job_args(ten + options, "small.txt"));
        EXPECT_EQ(r.status, 0) << options;
        EXPECT_EQ(lines_starting(r.err, "WARNING").size(), 1u) << options << "\n" << r.err;
        EXPECT_TRUE(r.out == plain.out) << options;
    }
    EXPECT_TRUE(
        lines_starting(filter(dir.path, job_args(ten + "outputorder=normal", "small.txt")).err, "WARNING").empty());
}

TEST(FilterWholeJob, ABadOptionIsWarnedOfAndTheQueuesDefaultUsed) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());
    const FilterRun plain = filter(dir.path, job_args("", "small.txt"));
    for (const char* options : {"TorvelFont=NOPE", "TorvelFont=../x", "TorvelLeftMargin=99", "TorvelTopMargin=14",
                                "media=Custom.16x11in", "TorvelWidthMag=7"}) {
        const FilterRun r = filter(dir.path, job_args(options, "small.txt"));
        EXPECT_EQ(r.status, 0) << options << "\n" << r.err;
        EXPECT_EQ(lines_starting(r.err, "WARNING: ").size(), 1u) << options << "\n" << r.err;
        EXPECT_TRUE(lines_starting(r.err, "ERROR").empty()) << options << "\n" << r.err;
        EXPECT_TRUE(r.out == plain.out) << options;
    }
    // A job that cannot print at all: no font anywhere.
    fs::create_directory("nofonts");
    const FilterRun r = filter(dir.path, job_args("", "small.txt"), "",
                               "PPD=" + quoted(ppd) + " TORVEL_FONTS=" + quoted((dir.path / "nofonts").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(lines_starting(r.err, "ERROR: The font NORMAL (NORMAL.FNT) is not in").size(), 1u) << r.err;
}

TEST(FilterWholeJob, ACancelledJobFinishesItsCommandAndFeedsTheSheetOut) {
    tvtest::TempDir dir;
    ASSERT_EQ(shell("mkfifo stream"), 0);
    // The printer takes the first 100,000 bytes; then the job is cancelled
    // and the printer takes whatever else comes.
    const int status =
        shell("cd " + quoted(dir.path.string()) + " && TORVEL_FONTS=" + quoted(fonts) + " PPD=" + quoted(ppd) + " " +
              quoted(binary + "/torvel-cups") + " " + job_args("", report, 20) +
              " >stream 2>filter.err & pid=$!; { dd bs=1000 count=100 iflag=fullblock 2>/dev/null; kill -TERM $pid; "
              "cat; } <stream >filter.out; wait $pid; echo $? >status");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(read_file(dir.path / "status"), "0\n");
    const std::string out = read_file(dir.path / "filter.out");
    const std::string log = read_file(dir.path / "filter.err");
    EXPECT_LT(out.size(), 20 * filter(dir.path, job_args("", report)).out.size() / 2);
    const Walk w = walk(out);
    EXPECT_TRUE(w.whole);
    EXPECT_EQ(w.feed % letter_sheet, 0) << w.feed;
    EXPECT_GE(w.feed / letter_sheet, 1);
    EXPECT_EQ(lines_starting(log, "PAGE:"), page_lines(w.feed / letter_sheet)) << log;
    EXPECT_NE(log.find("INFO: The job was cancelled; the sheet in the printer was fed out."), std::string::npos) << log;
    EXPECT_EQ(log.find("INFO: Printing interrupted."), std::string::npos) << log;  // no keys to press
    // The job's end follows the last sheet: the printer is left as a job leaves it.
    EXPECT_EQ(out.substr(out.size() - 4),
              "\x1b"
              "2\x1b"
              "2");
}

}  // namespace
