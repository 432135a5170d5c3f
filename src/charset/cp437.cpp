#include "charset/cp437.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Glyphs of bytes 0-31 (0 drawn as a blank).
constexpr char32_t low_glyphs[] = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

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

static_assert(sizeof low_glyphs / sizeof low_glyphs[0] == 32 + 1);
static_assert(sizeof high_glyphs / sizeof high_glyphs[0] == 128 + 1);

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

// The length a sequence with this lead byte must have; 0 for a byte that
// cannot begin one (a continuation byte, C0, C1, F5..FF).
int sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The allowed range of the byte after a lead byte: it excludes overlong
// forms, the surrogates and code points above U+10FFFF.
std::pair<unsigned char, unsigned char> second_byte_range(unsigned char lead) {
    switch (lead) {
        case 0xE0: return {0xA0, 0xBF};
        case 0xED: return {0x80, 0x9F};
        case 0xF0: return {0x90, 0xBF};
        case 0xF4: return {0x80, 0x8F};
        default: return {0x80, 0xBF};
    }
}

// Letters of Latin-1 that code page 437 lacks, by their base letter
// (U+00C0 to U+00FF; a blank where code page 437 has the letter or there
// is no base letter).
constexpr std::string_view latin1_base_letters =
    "AAAA    E EEIIII"
    "D OOOO xOUUU Y  "
    "   a            "
    "d    o  o    y  ";
static_assert(latin1_base_letters.size() == 64);

// Characters with an obvious nearest letter, chosen by look: a
// transliteration would spell some of them otherwise (Greek capital Rho
// is R there, but prints as the P it looks like).
constexpr std::pair<char32_t, unsigned char> nearest_table[] = {
    {0x00A0, ' '},
    {0x00AD, '-'},
    {0x00B4, '\''},
    {0x00D7, 'x'},
    {0x00A9, 'c'},
    {0x00AE, 'R'},
    {0x00B8, ','},
    {0x00B9, '1'},
    {0x00B3, '3'},
    {0x2002, ' '},
    {0x2003, ' '},
    {0x2004, ' '},
    {0x2005, ' '},
    {0x2006, ' '},
    {0x2007, ' '},
    {0x2008, ' '},
    {0x2009, ' '},
    {0x200A, ' '},
    {0x202F, ' '},
    {0x2010, '-'},
    {0x2011, '-'},
    {0x2012, '-'},
    {0x2013, '-'},
    {0x2014, '-'},
    {0x2015, '-'},
    {0x2212, '-'},
    {0x2018, '\''},
    {0x2019, '\''},
    {0x201A, ','},
    {0x201B, '\''},
    {0x2032, '\''},
    {0x201C, '"'},
    {0x201D, '"'},
    {0x201E, '"'},
    {0x201F, '"'},
    {0x2033, '"'},
    {0x2039, '<'},
    {0x203A, '>'},
    {0x2026, '.'},
    {0x2022, 249},
    {0x2219, 249},
    {0x2044, '/'},
    {0x2215, '/'},
    {0x2501, 196},
    {0x2503, 179},
    {0x256D, 218},
    {0x256E, 191},
    {0x256F, 217},
    {0x2570, 192},
    // Greek capitals drawn as Latin ones; mu and beta as code page 437's
    // micro sign and sharp s, which its own table gives as mu and beta too.
    {0x0391, 'A'},
    {0x0392, 'B'},
    {0x0395, 'E'},
    {0x0396, 'Z'},
    {0x0397, 'H'},
    {0x0399, 'I'},
    {0x039A, 'K'},
    {0x039C, 'M'},
    {0x039D, 'N'},
    {0x039F, 'O'},
    {0x03A1, 'P'},
    {0x03A4, 'T'},
    {0x03A5, 'Y'},
    {0x03A7, 'X'},
    {0x03BF, 'o'},
    {0x03BC, 230},
    {0x03B2, 225},
};

// A Latin, Greek or Cyrillic letter in ASCII, through ICU's transforms;
// the first letter of the result, so each character keeps one column (a
// report's columns stay aligned). 0 when there is none.
unsigned char transliterated(char32_t ch) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(ch), &status);
    if (U_FAILURE(status) || (script != USCRIPT_LATIN && script != USCRIPT_GREEK && script != USCRIPT_CYRILLIC))
        return 0;
    // Made once, when the first such letter turns up: loading the
    // transforms takes a tenth of a second.
    static const std::unique_ptr<icu::Transliterator> to_ascii = [] {
        UErrorCode made = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, made));
        if (U_FAILURE(made)) t.reset();
        return t;
    }();
    if (!to_ascii) return 0;
    icu::UnicodeString text(static_cast<UChar32>(ch));
    to_ascii->transliterate(text);
    if (text.isEmpty()) return 0;
    const UChar32 first = text.char32At(0);
    const bool one = text.countChar32() == 1;
    if (first < 0x80 && (std::isalnum(first) || (one && first > ' ' && first < 0x7F)))
        return static_cast<unsigned char>(first);
    return 0;
}

void append_letter(std::string& out, char32_t ch) {
    const int letter = cp437_letter(ch);
    if (letter >= 0) out += static_cast<char>(letter);
}

// Appends a run of valid UTF-8, composed, as letters.
void append_composed(std::string& out, std::string_view run) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(run.data(), static_cast<int32_t>(run.size())));
    if (nfc != nullptr && U_SUCCESS(status)) {
        icu::UnicodeString composed = nfc->normalize(text, status);
        if (U_SUCCESS(status)) text = std::move(composed);
    }
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        append_letter(out, static_cast<char32_t>(text.char32At(i)));
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
    if (byte < 32) return low_glyphs[byte];
    if (byte == 127) return U'⌂';
    if (byte < 128) return byte;
    return high_glyphs[byte - 128];
}

int unicode_to_cp437(char32_t ch) {
    if (ch < 128) return static_cast<int>(ch);
    // The glyphs of bytes 1-31 and 127-255 sorted by character, for a
    // quick search: a print file read as UTF-8 asks for every letter.
    static const auto by_glyph = [] {
        std::vector<std::pair<char32_t, int>> table;
        for (int b = 1; b < 256; ++b)
            if (b < 32 || b >= 127) table.emplace_back(cp437_to_unicode(static_cast<std::uint8_t>(b)), b);
        std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return table;
    }();
    const auto found = std::lower_bound(by_glyph.begin(), by_glyph.end(), ch,
                                        [](const auto& entry, char32_t c) { return entry.first < c; });
    return found != by_glyph.end() && found->first == ch ? found->second : -1;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

int utf8_sequence(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const int length = sequence_length(lead);
    if (length <= 1) return length;
    const auto [low, high] = second_byte_range(lead);
    for (int k = 1; k < length; ++k) {
        if (at + static_cast<std::size_t>(k) >= s.size()) return -k;
        const auto b = static_cast<unsigned char>(s[at + static_cast<std::size_t>(k)]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) return 0;
    }
    return length;
}

int cp437_letter(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch == 0x00A0) return ' ';  // code page 437's own no-break space has no letter in a font
    if (const int b = unicode_to_cp437(ch); b >= 127) return b;
    for (const auto& [from, to] : nearest_table)
        if (from == ch) return to;
    if (ch >= 0x00C0 && ch <= 0x00FF && latin1_base_letters[ch - 0x00C0] != ' ')
        return static_cast<unsigned char>(latin1_base_letters[ch - 0x00C0]);
    const auto c = static_cast<UChar32>(ch);
    const auto type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
        u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return -1;
    // The transforms are asked once per character.
    static std::unordered_map<char32_t, unsigned char> known;
    auto found = known.find(ch);
    if (found == known.end()) found = known.emplace(ch, transliterated(ch)).first;
    return found->second != 0 ? found->second : '?';
}

std::string utf8_to_cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t run = 0;  // start of the valid text not yet appended
    std::size_t at = 0;
    bool plain = true;  // the run is ASCII: nothing to compose
    auto flush = [&] {
        if (plain) out.append(utf8.substr(run, at - run));
        else append_composed(out, utf8.substr(run, at - run));
        plain = true;
    };
    while (at < utf8.size()) {
        const int n = utf8_sequence(utf8, at);
        if (n <= 0) {
            flush();
            out += utf8[at++];  // a byte of no valid sequence stays as it is
            run = at;
            continue;
        }
        if (n > 1) plain = false;
        at += static_cast<std::size_t>(n);
    }
    flush();
    return out;
}

}  // namespace tv
