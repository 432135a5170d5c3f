// The torvel-font command: errors name the file and the reason and leave
// nothing behind; what import writes, show reads back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "fixture_fonts.h"
#include "support/temp_dir.h"

namespace {

struct ToolRun {
    // The exit code when the tool exited on its own, or -1 when a signal ended it; 124 is the code
    // timeout gives when it cuts a run short.
    int status;
    std::string out, err;
};

// Runs the tool; `seconds` cuts a run that takes longer (status 124).
ToolRun torvel_font(const std::string& arguments, int seconds = 0) {
    // With seconds at 0 the command runs without timeout. Standard input comes from /dev/null, so
    // a tool that reads its input gets end of file at once instead of waiting. Both outputs go to
    // files in the current folder, and each run overwrites the last run's.
    const std::string command = (seconds ? "timeout " + std::to_string(seconds) + " " : std::string()) +
                                std::string(TORVEL_BINARY_DIR) + "/torvel-font " + arguments +
                                " >out.txt 2>err.txt </dev/null";
    // std::system returns a wait status, not the exit code; WIFEXITED and WEXITSTATUS take it
    // apart. The two capture files stay in the folder, so the tests that list the folder expect
    // out.txt and err.txt among its names.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, tvtest::read_file("out.txt"), tvtest::read_file("err.txt")};
}

// One refused import: the source's name and bytes, the options written after the target, the
// target name without its .FNT, and a part of the message the error must contain.
struct ErrorCase {
    const char* name;
    std::string source, bytes, options, target, reason;
};
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }  // its name in listings

class ImportErrors : public testing::TestWithParam<ErrorCase> {};

// Every case gets the same old T.FNT and a file of hand letters whose only code, 300, is out of
// range. The failed import must leave the old font byte for byte and leave no .part file behind.
TEST_P(ImportErrors, NameTheFileAndTheReasonAndLeaveTheOldFontAlone) {
    tvtest::TempDir dir;
    const ErrorCase& c = GetParam();
    tvtest::write_file(c.source, c.bytes);
    // Only the case that passes --letters L.txt reads this file; for the others it is never read.
    tvtest::write_file("L.txt", "300\n");
    tvtest::write_file("T.FNT", "the old font");
    const ToolRun run = torvel_font("import " + c.source + " " + c.target + " " + c.options);
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 can only match at the start, so the message must begin with the tool's
    // name.
    EXPECT_EQ(run.err.rfind("torvel-font: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(tvtest::read_file("T.FNT"), "the old font");
    // Any file ending in .part left in the folder counts as unfinished output of the failed run.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(entry.path().extension() != ".part") << entry.path();
}

// The first size bytes of s, or all of s when it is shorter, since substr clamps the count.
std::string cut(std::string s, std::size_t size) { return s.substr(0, size); }

// The fixture BDF with its first occurrence of `from` replaced by `to`.
std::string changed_bdf(const std::string& from, const std::string& to) {
    std::string s = tvtest::bdf_font();
    // The fixture must contain from; otherwise find gives npos and replace throws
    // std::out_of_range.
    return s.replace(s.find(from), from.size(), to);
}

// Zeros, gzip-compressed: a small file that unpacks to `size` bytes.
std::string gzipped_zeros(std::size_t size) { return tvtest::gzipped(std::string(size, '\0')); }

// The last case packs 17u << 20 zero bytes, 17 MB, just over the 16 MB the message names, while
// the gzip file itself stays small.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportErrors,
    testing::Values(
        ErrorCase{"NotAFont", "notes.txt", "Dear printer,\n", "", "T", "notes.txt is not a font"},
        ErrorCase{"EmptyFile", "empty.bdf", "", "", "T", "empty.bdf is not a font"},
        ErrorCase{"NotUnicode", "koi.bdf", tvtest::bdf_font("KOI8", "R"), "", "T",
                  "koi.bdf uses the character set KOI8-R, not Unicode"},
        ErrorCase{"SwappedPcfBitmaps", "swap.pcf", tvtest::pcf_font(8 | 0x10), "", "T",
                  "swap.pcf uses a PCF bitmap layout that is not supported"},
        ErrorCase{"CutPsf", "cut.psf", cut(tvtest::psf2_font(), 50), "", "T", "cut.psf is a damaged PSF file"},
        ErrorCase{"DamagedGzip", "bad.psf.gz", cut(tvtest::gzipped(tvtest::psf2_font()), 30), "", "T",
                  "bad.psf.gz is a damaged gzip file"},
        ErrorCase{"TooTall", "f.bdf", tvtest::bdf_font(), "--height 23", "T",
                  "f.bdf cannot be made 23 rows high: a letter has at most 22 rows"},
        ErrorCase{"TooWide", "f.bdf", tvtest::bdf_font(), "--width 20 --spacing 3", "T",
                  "f.bdf cannot have a spacing of 3 columns with capitals 20 wide: the spacing is 0 to 2"},
        ErrorCase{"NarrowerThanTheEditorTakes", "f.bdf", tvtest::bdf_font(), "--width 3", "T",
                  "f.bdf cannot be made 3 columns wide: the capital width is 4 to 20 columns"},
        ErrorCase{"HandLettersOfAnotherSize", "f.bdf", tvtest::bdf_font(), "--letters L.txt", "T",
                  "L.txt line 1: the code 300 is not 33 to 254"},
        ErrorCase{"TargetFolderMissing", "f.bdf", tvtest::bdf_font(), "", "nowhere/T",
                  "nowhere/T.FNT cannot be written"},
        // The first bitmap row of "H" is on line 18, its ENDCHAR on line 23.
        ErrorCase{"BdfRowNotHex", "f.bdf", changed_bdf("BITMAP\n90\n", "BITMAP\nGG\n"), "", "T",
                  "f.bdf is a damaged BDF file (line 18: \"GG\" is not a row of the bitmap)"},
        ErrorCase{"BdfBoxTallerThanItsRows", "f.bdf", changed_bdf("BBX 4 5 0 0", "BBX 4 6 0 0"), "", "T",
                  "f.bdf is a damaged BDF file (line 23: \"ENDCHAR\" is not a row of the bitmap)"},
        ErrorCase{"BdfOffsetsBeyondAnyFont", "f.bdf", changed_bdf("BBX 4 5 0 0", "BBX 8 2 2147483647 2147483647"), "",
                  "T", "f.bdf is a damaged BDF file (line 16: 2147483647 is out of range)"},
        ErrorCase{"BdfNumberBeyondAnInt", "f.bdf", changed_bdf("DWIDTH 4 0", "DWIDTH 99999999999999999999 0"), "", "T",
                  "f.bdf is a damaged BDF file (line 15: \"99999999999999999999\" is no number)"},
        ErrorCase{"GzipThatUnpacksWithoutEnd", "big.psf.gz", gzipped_zeros(17u << 20), "", "T",
                  "big.psf.gz unpacks to more than 16 MB, more than any bitmap font needs"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names that are no regular file: each refused at once with its reason,
// by import as a source and by show as a font.
TEST(ImportAndShow, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    tvtest::TempDir dir;
    std::filesystem::create_directory("FOLDER");
    // A reader that opened the pipe would block until a writer came, and /dev/zero reads without
    // end, so these must be refused by what the name is.
    ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"FOLDER", "FOLDER is a folder, not a font file"},
        {"PIPE", "PIPE is not a regular file (a device, a pipe or the like)"},
        {"/dev/zero", "/dev/zero is not a regular file (a device, a pipe or the like)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A run that would wait on the pipe or read without end is cut.
        for (const std::string command : {"import", "show"}) {
            // import takes a target, T; show takes only the font. The 20-second limit turns a hang
            // into status 124, which fails the status check instead of stalling the suite.
            const ToolRun run = torvel_font(command + " " + c.name + (command == "import" ? " T" : ""), 20);
            EXPECT_EQ(run.status, 1) << command;
            EXPECT_NE(run.err.find("torvel-font: " + c.reason), std::string::npos) << command << ": " << run.err;
        }
        // Checked after each name: neither run wrote a target font.
        EXPECT_FALSE(std::filesystem::exists("T.FNT"));
    }
}

TEST(ImportAndShow, TheLettersWrittenAreTheLettersShown) {
    tvtest::TempDir dir;
    tvtest::write_file("f.pcf.gz", tvtest::gzipped(tvtest::pcf_font()));
    // The 12 rows asked for come out as capital height 10 plus descender 2, as the first printed
    // line shows.
    const ToolRun import = torvel_font("import f.pcf.gz T --height 12 --width 4 --spacing 0");
    ASSERT_EQ(import.status, 0) << import.err;
    // Only the start of the output is compared, since the list of codes without a glyph follows it
    // and depends on the fixture.
    EXPECT_EQ(
        import.out.rfind("T.FNT: capital height 10, capital width 4, spacing 0, lower-case height 6, descender 2\n"
                         "No glyph in f.pcf.gz for ",
                         0),
        0u)
        << import.out;
    const ToolRun show = torvel_font("show T.FNT Hx");
    EXPECT_EQ(show.status, 0);
    // Each letter is printed as its code, then one line per row with '#' for a dot. There are 12
    // rows here: the stems of H take the stretch and its bar stays one row.
    EXPECT_EQ(show.out,
              "capital height 10, capital width 4, spacing 0, lower-case height 6, descender 2\n"
              "72:\n#..#\n#..#\n#..#\n#..#\n####\n#..#\n#..#\n#..#\n#..#\n#..#\n....\n....\n"
              "120:\n....\n....\n....\n....\n#.#.\n#.#.\n.#..\n.#..\n#.#.\n#.#.\n....\n....\n");
}

// A file named like a partial output of the tool belongs to the user. It must be left as it was,
// and no file but the font may be added.
TEST(ImportAndShow, ImportWritesNoFileButTheFont) {
    tvtest::TempDir dir;
    tvtest::write_file("f.bdf", tvtest::bdf_font());
    tvtest::write_file("T.FNT.part", "the user's own");
    ASSERT_EQ(torvel_font("import f.bdf T").status, 0);
    EXPECT_EQ(tvtest::read_file("T.FNT.part"), "the user's own");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // out.txt and err.txt are torvel_font's own captures, not files of the tool.
    EXPECT_EQ(names, (std::vector<std::string>{"T.FNT", "T.FNT.part", "err.txt", "f.bdf", "out.txt"}));
}

TEST(ImportAndShow, ShowReadsTheLettersAsUtf8InCodePage437) {
    tvtest::TempDir dir;
    tvtest::write_file("f.pcf", tvtest::pcf_font());
    ASSERT_EQ(torvel_font("import f.pcf T --height 8 --width 4 --spacing 1").status, 0);
    // "x", then e with acute as UTF-8 (two bytes): code page 437's 130.
    const ToolRun show = torvel_font("show T.FNT 'x\xC3\xA9'");
    EXPECT_EQ(show.status, 0);
    // Eight rows: capital height 6 plus descender 2, with the acute on the row above the e.
    EXPECT_EQ(show.out,
              "capital height 6, capital width 4, spacing 1, lower-case height 4, descender 2\n"
              "120:\n.....\n.....\n#.##.\n.##..\n.##..\n#.##.\n.....\n.....\n"
              "130:\n.....\n.##..\n####.\n#....\n#....\n.###.\n.....\n.....\n");
}

TEST(ImportAndShow, ShowRefusesWhatIsNoFontFile) {
    tvtest::TempDir dir;
    // A header whose capital height and capital width, 99 each, lie far outside the 4 to 20 the
    // editor takes, and no letter records after it.
    tvtest::write_file("X.FNT", "99  99  1   3   1   ");
    const ToolRun show = torvel_font("show X.FNT");
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.err.find("X.FNT is not a font file"), std::string::npos) << show.err;
}

}  // namespace

namespace {

TEST(Specimen, PrintsOneSheetAsAPngAndLeavesNothingElse) {
    tvtest::TempDir dir;
    tvtest::write_file("f.bdf", tvtest::bdf_font());
    ASSERT_EQ(torvel_font("import f.bdf T").status, 0);
    const ToolRun run = torvel_font("specimen T.FNT t.png");
    EXPECT_EQ(run.status, 0) << run.err;
    // The first 8 bytes of any PNG file are its signature.
    EXPECT_EQ(tvtest::read_file("t.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The work folder named after the image does not outlast a successful run.
    EXPECT_FALSE(std::filesystem::exists("t.png.parts"));
}

TEST(Specimen, LeavesAloneWhatItDidNotMakeAndMakesNoFolder) {
    tvtest::TempDir dir;
    tvtest::write_file("f.bdf", tvtest::bdf_font());
    ASSERT_EQ(torvel_font("import f.bdf T").status, 0);
    // A folder of the name the work space once had, with the user's files.
    std::filesystem::create_directory("t.png.parts");
    tvtest::write_file("t.png.parts/notes.txt", "mine");
    const ToolRun run = torvel_font("specimen T.FNT t.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tvtest::read_file("t.png.parts/notes.txt"), "mine");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // The user's folder stays with its contents, and nothing else is added beside the image.
    EXPECT_EQ(names, (std::vector<std::string>{"T.FNT", "err.txt", "f.bdf", "out.txt", "t.png", "t.png.parts"}));

    // A target in folders that do not exist fails with the missing folder's name, and the tool
    // creates none of them.
    const ToolRun missing = torvel_font("specimen T.FNT nowhere/deeper/t.png");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("torvel-font: nowhere/deeper/t.png cannot be written: the folder nowhere/deeper "
                               "does not exist"),
              std::string::npos)
        << missing.err;
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

TEST(Specimen, AMissingFontNamesTheFileAndWritesNoImage) {
    tvtest::TempDir dir;
    const ToolRun run = torvel_font("specimen NONE.FNT t.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("NONE.FNT cannot be opened"), std::string::npos) << run.err;
    // Neither the image nor its work folder is started when the font cannot be opened.
    EXPECT_FALSE(std::filesystem::exists("t.png"));
    EXPECT_FALSE(std::filesystem::exists("t.png.parts"));
}

}  // namespace

namespace {

// A short file of garbage and a real font's header on a 64 MB file must both be refused as no font
// file, and neither may leave an image.
TEST(Specimen, RefusesWhatIsNoFontFileByItsOwnName) {
    tvtest::TempDir dir;
    tvtest::write_file("BAD.FNT", "garbage");
    // A font's header on a file larger than any font (sparse: no disk
    // taken), read no further than the largest font.
    tvtest::write_file("f.bdf", tvtest::bdf_font());
    ASSERT_EQ(torvel_font("import f.bdf HUGE").status, 0);
    // 64u << 20 is 64 MB; resize_file pads with zeros past the font's own records.
    std::filesystem::resize_file("HUGE.FNT", 64u << 20);
    for (const char* font : {"BAD.FNT", "HUGE.FNT"}) {
        const ToolRun run = torvel_font(std::string("specimen ") + font + " t.png");
        EXPECT_EQ(run.status, 1) << font;
        EXPECT_NE(run.err.find(std::string("torvel-font: ") + font + " is not a font file"), std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists("t.png")) << font;
    }
}

TEST(HandLetters, AFileLargerThanAnySourceIsNotReadWhole) {
    tvtest::TempDir dir;
    tvtest::write_file("f.bdf", tvtest::bdf_font());
    tvtest::write_file("L.txt", "# the letters\n");
    std::filesystem::resize_file("L.txt", 64u << 20);  // sparse: no disk taken
    // The file is 64 MB of mostly zeros after one comment line; the tool must stop with "cannot be
    // read" rather than take it all in, and must write no font.
    const ToolRun run = torvel_font("import f.bdf T --letters L.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("torvel-font: L.txt cannot be read"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("T.FNT"));
}

}  // namespace
