// Two previews written to one file at once: each under a temporary name
// of its own, so both end well and the file holds one of them whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
