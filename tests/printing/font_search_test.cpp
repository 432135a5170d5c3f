/*
 * Checks that find_font_file looks first in the working directory, then in the folder named by
 * TORVEL_FONTS, matching names regardless of case and returning the path as stored on disk; a font
 * found nowhere comes back as the name given.
 */
#include "printing/font_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/environment_guard.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FontSearch, FontIsFoundHereFirstThenInTheFontsFolder) {
    tvtest::TempDir dir;
    fs::create_directory(dir.path / "fonts");
    tvtest::write_file(dir.path / "fonts/Big.fnt", "x");
    tvtest::write_file(dir.path / "fonts/Small.FNT", "x");
    tvtest::write_file(dir.path / "small.fnt", "x");
    const tvtest::EnvironmentGuard fonts("TORVEL_FONTS", (dir.path / "fonts").string());
    EXPECT_EQ(tv::find_font_file("SMALL.FNT"), "small.fnt");
    EXPECT_EQ(tv::find_font_file("BIG.FNT"), (dir.path / "fonts/Big.fnt").string());
    EXPECT_EQ(tv::find_font_file("NONE.FNT"), "NONE.FNT");
}

}  // namespace
