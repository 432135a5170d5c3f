/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and the
 * conversion of a whole byte string to UTF-8. Reverse lookups answer -1 for characters outside the
 * page.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace {

struct GlyphCase {
    int byte;
    char32_t glyph;
};

TEST(Cp437, ScreenBytesShowTheirGlyphs) {
    const GlyphCase cases[] = {
        {0, U' '},   {1, U'☺'},   {2, U'☻'},   {8, U'◘'},   {10, U'◙'},  {13, U'♪'},
        {27, U'←'},  {31, U'▼'},  {'A', U'A'}, {'~', U'~'}, {127, U'⌂'}, {128, U'Ç'},
        {176, U'░'}, {179, U'│'}, {201, U'╔'}, {205, U'═'}, {219, U'█'}, {227, U'π'},
        {230, U'µ'}, {254, U'■'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tv::cp437_to_unicode(static_cast<std::uint8_t>(c.byte)), c.glyph) << c.byte;
}

// Byte 0 is left out because it shows as the same blank as a space, so its glyph need not map back
// to 0.
TEST(Cp437, EveryByteButBlankComesBackFromItsGlyph) {
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(tv::unicode_to_cp437(tv::cp437_to_unicode(static_cast<std::uint8_t>(b))), b) << b;
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
    for (char32_t c : {U'€', U'✓', U'ą', U'\U0001F600'}) EXPECT_EQ(tv::unicode_to_cp437(c), -1);
}

TEST(Cp437, Utf8OfAText) {
    EXPECT_EQ(tv::cp437_to_utf8("A\xC9\xCD\xBB"), "A╔═╗");
    // The view carries its length of 2 so the NUL is converted, to a blank, rather than ending the
    // text.
    EXPECT_EQ(tv::cp437_to_utf8(std::string_view("\x01\x00", 2)), "☺ ");
    EXPECT_EQ(tv::cp437_to_utf8(""), "");
}

}  // namespace
