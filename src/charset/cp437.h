// Code page 437, the character set of the text screen, and Unicode: the
// glyph a terminal draws for each screen byte, the byte a typed
// character stands for, and the letter that prints for a character of a
// UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// The glyph of a screen byte. The control codes 1-31 and 127 are shown by
// their graphic glyphs, as the PC's text screen draws them; 0 is a blank.
char32_t cp437_to_unicode(std::uint8_t byte);

// The screen byte of a character, or -1 when code page 437 has none.
// ASCII (0-127) maps to itself.
int unicode_to_cp437(char32_t ch);

// A code page 437 text as UTF-8, every byte by its glyph.
std::string cp437_to_utf8(std::string_view text);

// How many bytes of `s` from `at` form one valid UTF-8 sequence: 1 for
// ASCII, 2 to 4 for a complete multi-byte sequence; fewer than its length,
// negated, when `s` ends inside a sequence valid up to there; 0 when the
// byte begins no valid sequence (a stray continuation byte, an overlong
// form, a surrogate, beyond U+10FFFF).
int utf8_sequence(std::string_view s, std::size_t at);

// The letter that stands for a Unicode character in code page 437, in
// print and on screen: its own code where code page 437 has it (ASCII and
// 127-255; not the glyphs of the control codes, which no font holds as
// letters); else the nearest letter where an obvious one exists (quotes,
// dashes and spaces; Greek letters drawn like one: capital Alpha as A,
// mu as the micro sign); else the transliteration of a Latin, Greek or
// Cyrillic letter to the first letter of its ASCII form (Dvořák's ř as r,
// Ł as L); else "?". Returns -1 for a character that takes no column: a
// combining mark, a zero-width or other default-ignorable character.
int cp437_letter(char32_t ch);

// UTF-8 in, code page 437 out: the text is composed first (NFC, so a
// decomposed "e" and acute accent is the one letter é), then each
// character becomes its cp437_letter, those of no width dropped. A byte
// that begins no valid sequence stays as it is (its code page 437 letter).
std::string utf8_to_cp437(std::string_view utf8);

}  // namespace tv
