// The shipped fonts are what the importer makes of their public-domain
// sources, byte for byte, with the commands fonts/README gives: a change
// to the importer that would alter them shows here.
#include <gtest/gtest.h>

#include <filesystem>

#include "fontimport/letter_building.h"
#include "fontimport/source_font.h"
#include "support/temp_dir.h"

namespace tvfont {
namespace {

struct ShippedFont {
    const char* name;
    const char* source;
    SizeRequest request;
};

class Shipped : public testing::TestWithParam<ShippedFont> {};

TEST_P(Shipped, IsRebuiltByteForByte) {
    const std::string source = std::string("/usr/share/fonts/X11/misc/") + GetParam().source;
    if (!std::filesystem::exists(source)) GTEST_SKIP() << source << " is not installed (xfonts-base)";
    const SourceFont font = read_source_font(source);
    std::vector<int> missing;
    const std::string built = build_font_file(font, choose_dims(font, GetParam().request), missing);
    EXPECT_EQ(built, tvtest::read_file(std::string(TORVEL_SOURCE_DIR) + "/fonts/" + GetParam().name + ".FNT"));
}

INSTANTIATE_TEST_SUITE_P(Fonts, Shipped,
                         testing::Values(ShippedFont{"NORMAL", "6x13.pcf.gz", {15, 5, 1}},
                                         ShippedFont{"NARROW", "5x7.pcf.gz", {11, 4, 1}},
                                         ShippedFont{"BOLD", "7x13B.pcf.gz", {15, 6, 1}},
                                         ShippedFont{"LARGE", "7x14.pcf.gz", {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvfont
