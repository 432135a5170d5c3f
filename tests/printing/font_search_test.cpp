#include "printing/font_search.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// TORVEL_FONTS set for the test's length, unset again however it ends.
struct FontsFolder {
    explicit FontsFolder(const fs::path& folder) { setenv("TORVEL_FONTS", folder.c_str(), 1); }
    ~FontsFolder() { unsetenv("TORVEL_FONTS"); }
};

TEST(FontSearch, FontIsFoundHereFirstThenInTheFontsFolder) {
    tvtest::TempDir dir;
    fs::create_directory(dir.path / "fonts");
    tvtest::write_file(dir.path / "fonts/Big.fnt", "x");
    tvtest::write_file(dir.path / "fonts/Small.FNT", "x");
    tvtest::write_file(dir.path / "small.fnt", "x");
    const FontsFolder fonts(dir.path / "fonts");
    EXPECT_EQ(tv::find_font_file("SMALL.FNT"), "small.fnt");
    EXPECT_EQ(tv::find_font_file("BIG.FNT"), (dir.path / "fonts/Big.fnt").string());
    EXPECT_EQ(tv::find_font_file("NONE.FNT"), "NONE.FNT");
}

}  // namespace
