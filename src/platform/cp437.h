// Code page 437, the character set of the text screen, and Unicode: the
// glyph a terminal draws for each screen byte, and the byte a typed
// character stands for.
#pragma once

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

}  // namespace tv
