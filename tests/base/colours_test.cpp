// Colour names: an attribute byte as "Foreground on Background", and back.
#include "base/colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace tv {
namespace {

TEST(ColourText, ForegroundOnBackground) {
    // The low nibble names the foreground and the high nibble the background: 0x17 is White (7) on
    // Blue (1), and 0xE8 is Gray (8) on Yellow (14).
    EXPECT_EQ(colour_text(0x17), "White on Blue");
    EXPECT_EQ(colour_text(0x4F), "Lt White on Red");
    EXPECT_EQ(colour_text(0x00), "Black on Black");
    EXPECT_EQ(colour_text(0xE8), "Gray on Yellow");
}

TEST(ReadColourText, RecognisedAndNot) {
    // Reading accepts extra and surrounding blanks but only capitals. It refuses backgrounds above
    // 7, so "BLACK ON YELLOW" fails even though colour_text writes such names.
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"WHITE ON BLUE", 0x17},
        {"LT WHITE ON RED", 0x4F},
        {"  BLACK   ON  WHITE  ", 0x70},
        {"YELLOW ON BLACK", 0x0E},
        {"BLACK ON YELLOW", std::nullopt},  // background above 7
        {"WHITEONBLUE", std::nullopt},
        {"WHITE", std::nullopt},
        {"LT GRAY ON BLUE", std::nullopt},
        {"WHITE ON", std::nullopt},
        {" ON BLUE", std::nullopt},
        {"White on Blue", std::nullopt},  // callers upper-case first
        {"WHITE ON BLUE ON RED", std::nullopt},
    };
    // The text is streamed so that a failure names its case.
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_colour_text(text), expected) << text;
}

}  // namespace
}  // namespace tv
