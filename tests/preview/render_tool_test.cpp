// torvel-render as the program starts it: what its command line refuses,
// and that a stream it cannot read, or one not said to be whole, leaves no
// output behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/command_output.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status;
    std::string said;  // standard error
};

Ran run_renderer(const tvtest::TempDir& s, const std::string& arguments) {
    const fs::path said = s.path / "said.txt";
    const std::string command =
        std::string(TORVEL_BINARY_DIR) + "/torvel-render " + arguments + " >/dev/null 2>'" + said.string() + "'";
    const int status = std::system(command.c_str());
    Ran r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, tvtest::read_file(said)};
    fs::remove(said);
    return r;
}

TEST(RenderTool, PaperBeyondTheLimitsIsAUsageErrorThatSaysTheLimits) {
    tvtest::TempDir s;
    const fs::path stream = s.path / "S.PRN";
    std::ofstream(stream) << std::string("\x1bL\x01\x00\x80\x0c", 6);  // one dot, then a form feed
    for (const char* paper : {"0.001x11", "8.5x0.5", "51x11", "8.5x60", "0x11"}) {
        tvtest::TempDir row;  // an output an earlier row left would hide this row's
        const Ran r =
            run_renderer(row, "'" + stream.string() + "' '" + (row.path / "OUT.PDF").string() + "' --paper " + paper);
        EXPECT_EQ(r.status, 2) << paper;
        EXPECT_NE(r.said.find("is beyond the limits: each side from 1 to 50 inches"), std::string::npos) << r.said;
        EXPECT_FALSE(fs::exists(row.path / "OUT.PDF")) << paper;
    }
    const Ran eleven = run_renderer(s, "'" + stream.string() + "' '" + (s.path / "OUT.PDF").string() + "' --paper 1x0");
    EXPECT_EQ(eleven.status, 0) << eleven.said;
}

TEST(RenderTool, AStreamThatCannotBeReadLeavesNoOutput) {
    tvtest::TempDir s;
    fs::create_directories(s.path / "FOLDER");
    const fs::path locked = s.path / "LOCKED.PRN";
    std::ofstream(locked) << "\x0c";
    fs::permissions(locked, fs::perms::none);
    const fs::path streams[] = {s.path / "FOLDER", s.path / "MISSING.PRN", locked};
    for (const fs::path& stream : streams) {
        if (stream == locked && ::access(locked.c_str(), R_OK) == 0) continue;  // run as root
        for (const char* out : {"OUT.PDF", "PNGS"}) {
            tvtest::TempDir row;  // the streams stay in the test's folder
            const Ran r = run_renderer(row, "'" + stream.string() + "' '" + (row.path / out).string() + "'");
            EXPECT_EQ(r.status, 1) << stream << " " << r.said;
            EXPECT_NE(r.said.find(stream.string()), std::string::npos) << r.said;
            EXPECT_TRUE(fs::is_empty(row.path)) << stream << " " << out;
        }
    }
}

// Every PDF page is turned for reading, with --turn or without it; PNG
// sheets are not.
TEST(RenderTool, EveryPdfPageIsTurnedWithTurnOrWithout) {
    const std::string stream_bytes("\x1bL\x01\x00\x80\x0c\x0c", 7);
    for (const char* option : {"", "--turn"}) {
        tvtest::TempDir s;
        const fs::path stream = s.path / "S.PRN";
        std::ofstream(stream) << stream_bytes;
        for (const char* out : {"OUT.PDF", "PNGS"}) {
            const Ran r = run_renderer(s, "'" + stream.string() + "' '" + (s.path / out).string() + "' " + option);
            EXPECT_EQ(r.status, 0) << out << " " << r.said;
        }
        const std::string pdf = tvtest::read_file(s.path / "OUT.PDF");
        std::size_t turns = 0;
        for (auto at = pdf.find("/Rotate 270"); at != std::string::npos; at = pdf.find("/Rotate 270", at + 1)) ++turns;
        EXPECT_EQ(turns, 2u) << option;
        EXPECT_TRUE(fs::exists(s.path / "PNGS" / "SHEET002.PNG"));
    }
}

// An output whose name cannot be made, or taken at the job's end, fails
// with one status whatever its kind: 3, the output could not be created.
TEST(RenderTool, AnOutputThatCannotBeCreatedExitsThreeForPdfAndPng) {
    tvtest::TempDir s;
    const fs::path stream = s.path / "S.PRN";
    std::ofstream(stream) << std::string("\x1bL\x01\x00\x80", 5);
    fs::create_directories(s.path / "OUT.PDF");                // the PDF's name taken by a folder
    fs::create_directories(s.path / "PNGS" / "SHEET001.PNG");  // and a sheet's
    std::ofstream(s.path / "FILE") << "a file";
    const std::string outs[] = {"OUT.PDF", "PNGS", "FILE/SHEETS", "FILE/X.PDF"};
    for (const std::string& out : outs) {
        const Ran r = run_renderer(s, "'" + stream.string() + "' '" + (s.path / out).string() + "'");
        EXPECT_EQ(r.status, out.starts_with("FILE") ? 5 : 3) << out << " " << r.said;
        EXPECT_NE(r.said.find("Cannot create"), std::string::npos) << r.said;
    }
}

// The text given on --text-on is laid over the sheets of the PDF and names
// it, read while the stream comes.
TEST(RenderTool, TextOnADescriptorIsLaidOverTheSheets) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    tvtest::TempDir s;
    const fs::path stream = s.path / "S.PRN";
    std::ofstream(stream) << std::string("\x1bL\x01\x00\x80\x0c\x1bL\x01\x00\x80", 11);
    std::ofstream(s.path / "T.TXT")
        << "title 7\nR.PRN x\nline 1 3 1000 120 30 5\nHello\nline 2 2379 1000 120 30 5\nWorld\n";
    const Ran r = run_renderer(s, "- '" + (s.path / "OUT.PDF").string() + "' --text-on 4 <'" + stream.string() +
                                      "' 4<'" + (s.path / "T.TXT").string() + "'");
    ASSERT_EQ(r.status, 0) << r.said;
    const std::string pdf = (s.path / "OUT.PDF").string();
    for (const auto& [page, word] : {std::pair{1, "Hello"}, {2, "World"}}) {
        const std::string text = tvtest::command_output("pdftotext -f " + std::to_string(page) + " -l " +
                                                        std::to_string(page) + " '" + pdf + "' -");
        EXPECT_NE(text.find(word), std::string::npos) << text;
    }
    EXPECT_NE(tvtest::command_output("pdfinfo '" + pdf + "'").find("R.PRN x"), std::string::npos);
}

}  // namespace

namespace {

TEST(RenderTool, RasterDrawsThePdfAsImages) {
    tvtest::TempDir s;
    const fs::path stream = s.path / "S.PRN";
    std::ofstream(stream) << std::string("\x1bL\x01\x00\x80", 5);
    for (const char* option : {"", "--raster"}) {
        tvtest::TempDir row;  // an earlier row's PDF would stand in for a missing one
        const Ran r =
            run_renderer(row, "'" + stream.string() + "' '" + (row.path / "OUT.PDF").string() + "' " + option);
        EXPECT_EQ(r.status, 0) << option << " " << r.said;
        const std::string pdf = tvtest::read_file(row.path / "OUT.PDF");
        EXPECT_EQ(pdf.find("/ImageMask true") != std::string::npos, *option != '\0') << option;
        EXPECT_EQ(pdf.find("/Subtype /Type3") != std::string::npos, *option == '\0') << option;
    }
}

}  // namespace

// The program that feeds the renderer says on a descriptor of its own that
// its stream is whole; a stream that ends without it (the program was
// killed outright) is not taken for a whole job, and an earlier preview
// stays as it was.
TEST(RenderTool, AStreamNotSaidWholeLeavesTheEarlierOutputAlone) {
    tvtest::TempDir s;
    const fs::path stream = s.path / "S.PRN";
    std::ofstream(stream) << std::string("\x1bL\x01\x00\x80\x0c", 6);  // one dot, then a form feed
    const fs::path said_whole = s.path / "WHOLE";
    std::ofstream(said_whole) << "\n";
    const struct {
        const char* what;
        std::string descriptor;
        int status;
    } rows[] = {
        {"nothing said", "3</dev/null", 1},
        {"a byte said", "3<'" + said_whole.string() + "'", 0},
    };
    for (const auto& row : rows) {
        tvtest::TempDir out;
        const fs::path pdf = out.path / "OUT.PDF";
        std::ofstream(pdf) << "earlier";
        const Ran r =
            run_renderer(out, "'" + stream.string() + "' '" + pdf.string() + "' --whole-on 3 " + row.descriptor);
        EXPECT_EQ(r.status, row.status) << row.what << ": " << r.said;
        if (row.status != 0) {
            EXPECT_NE(r.said.find("ended before the program writing it said it was whole"), std::string::npos)
                << r.said;
            EXPECT_EQ(tvtest::read_file(pdf), "earlier") << row.what;
        } else {
            EXPECT_EQ(tvtest::read_file(pdf).rfind("%PDF-", 0), 0u) << row.what;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out.path), fs::directory_iterator()), 1) << row.what;
    }
    const Ran closed = run_renderer(s, "'" + stream.string() + "' '" + (s.path / "X.PDF").string() + "' --whole-on 9");
    EXPECT_EQ(closed.status, 2) << closed.said;
}

namespace {

TEST(RenderTool, PinsTakesNineOrTwentyFourAndACommandThePrinterLacksIsSaidOnce) {
    tvtest::TempDir s;
    const fs::path stream = s.path / "S.PRN";
    // ESC * 5 (72 dots to the inch) twice: a 9-pin mode that a 24-pin
    // printer lacks; then a dot both print, and a form feed.
    std::ofstream(stream, std::ios::binary)
        << std::string("\x1b*\x05\x01\x00\x80\x1b*\x05\x01\x00\x80\x1bL\x01\x00\x80\x0c", 18);
    const std::string files = "'" + stream.string() + "' '" + (s.path / "OUT.PDF").string() + "'";
    for (const char* pins : {"--pins 12", "--pins", "--pins=", "--pins=nine"}) {
        const Ran r = run_renderer(s, files + " " + pins);
        EXPECT_EQ(r.status, 2) << pins;
        EXPECT_NE(r.said.find("--pins"), std::string::npos) << r.said;
        EXPECT_FALSE(fs::exists(s.path / "OUT.PDF")) << pins;
    }
    const Ran nine = run_renderer(s, files + " --pins 9");
    EXPECT_EQ(nine.status, 0) << nine.said;
    EXPECT_EQ(nine.said, "");
    const Ran twenty_four = run_renderer(s, files + " --pins=24");
    EXPECT_EQ(twenty_four.status, 0) << twenty_four.said;
    EXPECT_EQ(twenty_four.said, "torvel-render: ESC * 5 is no command of a 24-pin printer; passed over\n");
    const Ran braille = run_renderer(s, "'" + stream.string() + "' - --braille --pins 24");
    EXPECT_EQ(braille.said, twenty_four.said);
}

}  // namespace

// A stream that prints no sheet is said to, and one that moves no paper
// (NUL bytes without end) is stopped rather than read for ever; neither
// touches an earlier output.
TEST(RenderTool, AStreamThatPrintsNothingOrNeverMovesThePaperFails) {
    tvtest::TempDir s;
    const fs::path empty = s.path / "EMPTY.PRN";
    std::ofstream(empty, std::ios::binary).flush();
    const fs::path resets = s.path / "RESETS.PRN";
    {
        std::ofstream out(resets, std::ios::binary);
        const std::string reset = "\x1b@";
        for (int i = 0; i < (9 << 20); ++i) out << reset;
        out << std::string("\x1bL\x01\x00\x80\x0c", 6);
    }
    const struct {
        std::string stream;
        int status;
        const char* said;
    } rows[] = {
        {empty.string(), 7, "Nothing was printed"},
        {"/dev/zero", 1, "moved no paper in"},
        {resets.string(), 1, "moved no paper in"},
    };
    for (const auto& row : rows) {
        for (const char* out : {"OUT.PDF", "PNGS", "-"}) {
            tvtest::TempDir o;
            const fs::path pdf = o.path / "OUT.PDF";
            std::ofstream(pdf) << "earlier";
            const std::string output = out == std::string("-") ? "- --braille" : "'" + (o.path / out).string() + "'";
            const Ran r = run_renderer(o, "'" + row.stream + "' " + output);
            EXPECT_EQ(r.status, row.status) << row.stream << " to " << out << ": " << r.said;
            EXPECT_NE(r.said.find(row.said), std::string::npos) << row.stream << " to " << out << ": " << r.said;
            EXPECT_EQ(tvtest::read_file(pdf), "earlier") << row.stream << " to " << out;
            EXPECT_FALSE(fs::exists(o.path / "PNGS" / "SHEET001.PNG")) << row.stream;
        }
    }
}
