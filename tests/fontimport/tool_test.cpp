// The torvel-font command: errors name the file and the reason and leave
// nothing behind; what import writes, show reads back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "fixture_fonts.h"
#include "support/temp_dir.h"

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun torvel_font(const std::string& arguments) {
    const std::string command = std::string(TORVEL_BINARY_DIR) + "/torvel-font " + arguments + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, tvtest::read_file("out.txt"), tvtest::read_file("err.txt")};
}

struct ErrorCase {
    const char* name;
    std::string source, bytes, options, target, reason;
};

class ImportErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ImportErrors, NameTheFileAndTheReasonAndLeaveTheOldFontAlone) {
    tvtest::TempDir dir;
    const ErrorCase& c = GetParam();
    tvtest::write_file(c.source, c.bytes);
    tvtest::write_file("L.txt", "300\n");
    tvtest::write_file("T.FNT", "the old font");
    const ToolRun run = torvel_font("import " + c.source + " " + c.target + " " + c.options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("torvel-font: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(tvtest::read_file("T.FNT"), "the old font");
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(entry.path().extension() != ".part") << entry.path();
}

std::string cut(std::string s, std::size_t size) { return s.substr(0, size); }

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
                  "nowhere/T.FNT cannot be written"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportAndShow, TheLettersWrittenAreTheLettersShown) {
    tvtest::TempDir dir;
    tvtest::write_file("f.pcf.gz", tvtest::gzipped(tvtest::pcf_font()));
    const ToolRun import = torvel_font("import f.pcf.gz T --height 12 --width 4 --spacing 0");
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(import.out.rfind("T.FNT: capital height 10, capital width 4, spacing 0, lower-case height 6, descender 2\n"
                               "No glyph in f.pcf.gz for ", 0), 0u) << import.out;
    const ToolRun show = torvel_font("show T.FNT Hx");
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out,
              "capital height 10, capital width 4, spacing 0, lower-case height 6, descender 2\n"
              "72:\n#..#\n#..#\n#..#\n#..#\n####\n#..#\n#..#\n#..#\n#..#\n#..#\n....\n....\n"
              "120:\n....\n....\n....\n....\n#.#.\n#.#.\n.#..\n.#..\n#.#.\n#.#.\n....\n....\n");
}

TEST(ImportAndShow, ShowRefusesWhatIsNoFontFile) {
    tvtest::TempDir dir;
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
    EXPECT_EQ(tvtest::read_file("t.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(std::filesystem::exists("t.png.parts"));
}

TEST(Specimen, AMissingFontNamesTheFileAndWritesNoImage) {
    tvtest::TempDir dir;
    const ToolRun run = torvel_font("specimen NONE.FNT t.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("NONE.FNT cannot be opened"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("t.png"));
    EXPECT_FALSE(std::filesystem::exists("t.png.parts"));
}

}  // namespace

namespace {

TEST(Specimen, RefusesWhatIsNoFontFileByItsOwnName) {
    tvtest::TempDir dir;
    tvtest::write_file("BAD.FNT", "garbage");
    const ToolRun run = torvel_font("specimen BAD.FNT t.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("torvel-font: BAD.FNT is not a font file"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("t.png"));
}

}  // namespace
