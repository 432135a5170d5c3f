/*
 * Tests the mapping between code page 437 bytes and Unicode in both directions: each byte's screen
 * glyph, the round trip from glyph back to byte, characters with no byte, whole byte texts to
 * UTF-8, and the printable letter chosen for a Unicode character. That letter falls back to a near
 * letter, to '?' when nothing is near, or to -1 for a character that takes no column. The last
 * test converts whole UTF-8 texts, composing decomposed accents first.
 */
#include "charset/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// byte is an int so the table can mix numbers and character literals; it is cast to uint8_t at the
// call.
struct GlyphCase {
    int byte;
    char32_t glyph;
};

TEST(Cp437, ScreenBytesShowTheirGlyphs) {
    const GlyphCase cases[] = {
        {0, U' '},   {1, U'☺'},   {2, U'☻'},   {8, U'◘'},   {10, U'◙'},  {13, U'♪'},  {27, U'←'},
        {31, U'▼'},  {'A', U'A'}, {'~', U'~'}, {127, U'⌂'}, {128, U'Ç'}, {176, U'░'}, {179, U'│'},
        {201, U'╔'}, {205, U'═'}, {219, U'█'}, {227, U'π'}, {230, U'µ'}, {254, U'■'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::cp437_to_unicode(static_cast<std::uint8_t>(c.byte)), c.glyph) << c.byte;
}

// Starts at 1 because byte 0 shows as a plain space (see the table above), so its glyph cannot be
// expected to lead back to 0.
TEST(Cp437, EveryByteButBlankComesBackFromItsGlyph) {
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(tv::unicode_to_cp437(tv::cp437_to_unicode(static_cast<std::uint8_t>(b))), b) << b;
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
    for (char32_t c : {U'€', U'✓', U'ą', U'\U0001F600'}) EXPECT_EQ(tv::unicode_to_cp437(c), -1);
}

TEST(Cp437, Utf8OfAText) {
    EXPECT_EQ(tv::cp437_to_utf8("A\xC9\xCD\xBB"), "A╔═╗");
    // The length is given so that the NUL byte is part of the input; it comes out as the blank
    // that byte 0 shows as.
    EXPECT_EQ(tv::cp437_to_utf8(std::string_view("\x01\x00", 2)), "☺ ");
    EXPECT_EQ(tv::cp437_to_utf8(""), "");
}

// Where unicode_to_cp437 gives -1 for anything outside the page, cp437_letter gives a near letter,
// or '?' when nothing is near. Here -1 means the character takes no column, as with zero-width
// characters or a lone combining accent.
TEST(Cp437, LettersThatPrintForUnicodeCharacters) {
    struct {
        char32_t ch;
        int letter;
    } cases[] = {
        // Code page 437's own letters, and today's nearest letters.
        {U'A', 'A'},
        {U'é', 130},
        {U'─', 196},
        {U'╬', 206},
        {U'ß', 225},
        {U'■', 254},
        {U'⌂', 127},
        {U'\u201C', '"'},
        {U'\u2019', '\''},
        {U'\u2014', '-'},
        {U'\u00A0', ' '},
        {U'ã', 'a'},
        {U'Ø', 'O'},
        {U'•', 249},
        {U'\u00AD', '-'},
        {U'µ', 230},
        // Latin Extended-A.
        {U'ř', 'r'},
        {U'Ř', 'R'},
        {U'Ł', 'L'},
        {U'ł', 'l'},
        {U'ź', 'z'},
        {U'Ş', 'S'},
        {U'ş', 's'},
        {U'ı', 'i'},
        {U'ő', 'o'},
        {U'ğ', 'g'},
        {U'İ', 'I'},
        {U'đ', 'd'},
        {U'č', 'c'},
        {U'ą', 'a'},
        {U'œ', 'o'},
        {U'Œ', 'O'},
        // Greek: mu as the micro sign, capitals as the Latin letters they look like.
        {U'\u03BC', 230},
        {U'\u03B2', 225},
        {U'Α', 'A'},
        {U'Β', 'B'},
        {U'Η', 'H'},
        {U'Ρ', 'P'},
        {U'Χ', 'X'},
        {U'Ι', 'I'},
        {U'Ω', 234},
        {U'λ', 'l'},
        // Cyrillic transliterated.
        {U'Д', 'D'},
        // No column at all.
        {U'\u200B', -1},
        {U'\u200D', -1},
        {U'\u2060', -1},
        {U'\uFEFF', -1},
        {U'\u0301', -1},
        // Nothing near.
        {U'€', '?'},
        {U'☺', '?'},
        {U'\u4E2D', '?'},
        {U'✓', '?'},
    };
    // The character is streamed as a long so that a failing case reports its code point as a
    // number.
    for (const auto& c : cases) EXPECT_EQ(tv::cp437_letter(c.ch), c.letter) << static_cast<long>(c.ch);
}

TEST(Cp437, Utf8TextAsCodePage437) {
    struct {
        const char* name;
        std::string utf8;
        std::string cp437;
    } cases[] = {
        {"letters, box drawing, quotes", "caf\xC3\xA9 \xE2\x94\x80 \xE2\x80\x9Cq\xE2\x80\x9D", "caf\x82 \xC4 \"q\""},
        {"a byte of no valid sequence stays", "\xC3\xA9\x82\xE2\x94", "\x82\x82\xE2\x94"},
        {"Latin Extended-A",
         "Dvo\xC5\x99\xC3\xA1k, \xC5\x81\xC3\xB3"
         "d\xC5\xBA, \xC5\x9Ei\xC5\x9Fli",
         "Dvor\xA0k, L\xA2"
         "dz, Sisli"},
        {"decomposed accents are composed first", "Cafe\xCC\x81", "Caf\x82"},
        {"an accent with no composed form leaves its letter", "q\xCC\x81", "q"},
        {"zero-width characters take no column",
         "A\xE2\x80\x8B"
         "B\xE2\x80\x8D"
         "C",
         "ABC"},
        {"Greek capitals and mu", "\xCE\x91\xCE\x92\xCE\xA1 5\xCE\xBCm", "ABP 5\xE6m"},
        {"plain ASCII", "LINE 1", "LINE 1"},
        {"empty", "", ""},
    };
    // Each case carries a name so that a failure says which rule broke; the expected outputs are
    // raw code page bytes.
    for (const auto& c : cases) EXPECT_EQ(tv::utf8_to_cp437(c.utf8), c.cp437) << c.name;
}

}  // namespace
