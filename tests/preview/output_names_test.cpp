// How the preview's outputs take their names: two previews written to one
// file at once both end whole; a folder of sheets holds one job's sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "preview/sheet_writer.h"
#include "support/temp_dir.h"

namespace {

TEST(OutputNames, TwoPdfsWrittenToOneFileAtOnceBothEndWhole) {
    tvtest::TempDir tmp;
    const std::string path = (tmp.path / "SHEETS.PDF").string();
    tv::preview::Output first, second;
    tv::preview::open_output(first, tv::preview::Format::pdf, path, 1020, 2376);
    tv::preview::open_output(second, tv::preview::Format::pdf, path, 1020, 2376);
    tv::preview::Sheet blank;
    blank.number = 1;
    blank.bitmap = second.shape;
    tv::preview::write_sheet(second, blank);  // the second job has a page
    EXPECT_NO_THROW(tv::preview::close_output(first));
    const std::string whole_first = tvtest::read_file(path);
    EXPECT_NO_THROW(tv::preview::close_output(second));
    const std::string whole_second = tvtest::read_file(path);
    for (const std::string& whole : {whole_first, whole_second}) {
        EXPECT_EQ(whole.rfind("%PDF", 0), 0u);
        EXPECT_NE(whole.find("%%EOF"), std::string::npos);
    }
    EXPECT_NE(whole_second, whole_first);  // the second job (a page), whole
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path), {}), 1);
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes `sheets` blank sheets as a PNG job into `folder`; the job fails
// (is abandoned) after them unless `whole`.
void png_job(const std::string& folder, int sheets, bool whole) {
    tv::preview::Output out;
    tv::preview::open_output(out, tv::preview::Format::png, folder, 1020, 2376);
    for (int n = 1; n <= sheets; ++n) {
        tv::preview::Sheet blank;
        blank.number = n;
        blank.bitmap = out.shape;
        tv::preview::write_sheet(out, blank);
    }
    if (whole) tv::preview::close_output(out, sheets > 0);
    else tv::preview::abandon_output(out);
}

// A folder used again holds the last whole job's sheets alone, of any
// number of digits, and the files that are not sheets; a job that failed,
// or that a killed renderer left, changes none of the earlier sheets.
TEST(OutputNames, AFolderOfSheetsHoldsTheLastWholeJobsSheetsOnly) {
    tvtest::TempDir tmp;
    const std::string folder = (tmp.path / "sheets").string();
    png_job(folder, 3, true);
    tvtest::write_file(tmp.path / "sheets" / "notes.txt", "mine");
    tvtest::write_file(tmp.path / "sheets" / "SHEET0004.PNG", "a sheet of a longer job");
    const std::string earlier = tvtest::read_file(tmp.path / "sheets" / "SHEET002.PNG");
    png_job(folder, 2, false);
    std::filesystem::create_directory(tmp.path / "sheets" / ".SHEETS.Ab12Cd");  // a killed renderer's
    tvtest::write_file(tmp.path / "sheets" / ".SHEETS.Ab12Cd" / "SHEET001.PNG", "half");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{".SHEETS.Ab12Cd", "SHEET0004.PNG", "SHEET001.PNG",
                                                          "SHEET002.PNG", "SHEET003.PNG", "notes.txt"}));
    EXPECT_EQ(tvtest::read_file(tmp.path / "sheets" / "SHEET002.PNG"), earlier);
    png_job(folder, 1, true);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"SHEET001.PNG", "notes.txt"}));
}

// A job of more than 999 sheets names them all with four digits, so that
// they sort in their order; a small job keeps three.
TEST(OutputNames, SheetsNamesHaveTheDigitsOfTheJobsLastSheet) {
    tvtest::TempDir tmp;
    const std::string folder = (tmp.path / "sheets").string();
    png_job(folder, 1001, true);
    const std::vector<std::string> names = names_in(folder);
    ASSERT_EQ(names.size(), 1001u);
    EXPECT_EQ(names.front(), "SHEET0001.PNG");
    EXPECT_EQ(names[99], "SHEET0100.PNG");
    EXPECT_EQ(names.back(), "SHEET1001.PNG");
    png_job(folder, 2, true);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"SHEET001.PNG", "SHEET002.PNG"}));
}

// The renderer makes the folder of sheets it is given, never a folder
// above it, and nothing among the devices.
TEST(OutputNames, TheSheetsFolderIsMadeAloneAndNeverAmongTheDevices) {
    tvtest::TempDir tmp;
    for (const std::string& folder : {(tmp.path / "missing" / "new").string(), std::string("/dev/torvel-test-lp9")}) {
        EXPECT_THROW(png_job(folder, 1, true), tv::preview::OutputError) << folder;
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "missing"));
    png_job((tmp.path / "new").string(), 1, true);
    EXPECT_EQ(names_in(tmp.path / "new"), std::vector<std::string>{"SHEET001.PNG"});
}

}  // namespace
