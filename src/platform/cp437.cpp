/*
 * Maps code page 437 bytes to Unicode glyphs through two tables, one for bytes 0-31 and one for
 * 128-255, while 32-126 pass through and 127 is answered alone. The reverse map builds, on first
 * use, a list of those glyphs sorted by character and binary-searches it. cp437_to_utf8 runs each
 * byte through the forward map and encodes the result as UTF-8.
 */
#include "cp437.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Glyphs of bytes 0-31 (0 drawn as a blank).
constexpr char32_t low_glyphs[] =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

// Glyphs of bytes 128-255.
constexpr char32_t high_glyphs[] =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// Each literal keeps its terminating zero, so the tables hold 33 and 129 elements; a glyph too
// many or too few fails the build.
static_assert(sizeof low_glyphs / sizeof low_glyphs[0] == 32 + 1);
static_assert(sizeof high_glyphs / sizeof high_glyphs[0] == 128 + 1);

// The range of the code point picks 1 to 4 bytes; 0x20AC, below 0x10000, gives the three bytes E2
// 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
    if (byte < 32) return low_glyphs[byte];
    if (byte == 127) return U'⌂';
    if (byte < 128) return byte;
    return high_glyphs[byte - 128];
}

int unicode_to_cp437(char32_t ch) {
    // Characters below 128, control codes included, come back as their own byte and never reach
    // the glyph search.
    if (ch < 128) return static_cast<int>(ch);
    // The glyphs of bytes 1-31 and 127-255 sorted by character, for a
    // quick search: a print file read as UTF-8 asks for every letter.
    static const auto by_glyph = [] {
        std::vector<std::pair<char32_t, int>> table;
        // Byte 0 is left out because its glyph is a blank, which the ASCII branch already answers;
        // 32-126 need no entry for the same reason.
        for (int b = 1; b < 256; ++b)
            if (b < 32 || b >= 127) table.emplace_back(cp437_to_unicode(static_cast<std::uint8_t>(b)), b);
        // A stable sort keeps equal glyphs in byte order, so lower_bound would give the lowest
        // byte should two bytes share a glyph.
        std::stable_sort(table.begin(), table.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return table;
    }();
    const auto found = std::lower_bound(by_glyph.begin(), by_glyph.end(), ch,
                                        [](const auto& entry, char32_t c) { return entry.first < c; });
    return found != by_glyph.end() && found->first == ch ? found->second : -1;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    // Each byte yields at least one UTF-8 byte, so the input length is a lower bound for the
    // output.
    out.reserve(text.size());
    for (char c : text) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

}  // namespace tv
