#include "printing/print_text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/program_error.h"
#include "startup/settings.h"

namespace tv {

PrintTextReading print_text_reading;

namespace {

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

// How many bytes of `s` from `at` form a valid sequence so far: the whole
// length when complete, fewer when `s` ends inside a sequence that is
// valid up to there (returned negated), 0 when invalid.
int valid_sequence(std::string_view s, std::size_t at) {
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

char32_t decode(std::string_view s, std::size_t at, int length) {
    const auto lead = static_cast<unsigned char>(s[at]);
    char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[at + static_cast<std::size_t>(k)]) & 0x3F);
    return c;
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

// Other characters with an obvious nearest letter.
constexpr std::pair<char32_t, unsigned char> nearest_table[] = {
    {0x00A0, ' '}, {0x00AD, '-'}, {0x00B4, '\''}, {0x00D7, 'x'}, {0x00A9, 'c'},
    {0x00AE, 'R'}, {0x00B8, ','}, {0x00B9, '1'}, {0x00B3, '3'},
    {0x2002, ' '}, {0x2003, ' '}, {0x2004, ' '}, {0x2005, ' '}, {0x2006, ' '},
    {0x2007, ' '}, {0x2008, ' '}, {0x2009, ' '}, {0x200A, ' '}, {0x202F, ' '},
    {0x2010, '-'}, {0x2011, '-'}, {0x2012, '-'}, {0x2013, '-'}, {0x2014, '-'},
    {0x2015, '-'}, {0x2212, '-'}, {0x2018, '\''}, {0x2019, '\''}, {0x201A, ','},
    {0x201B, '\''}, {0x2032, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'},
    {0x201F, '"'}, {0x2033, '"'}, {0x2039, '<'}, {0x203A, '>'}, {0x2026, '.'},
    {0x2022, 249}, {0x2219, 249}, {0x2044, '/'}, {0x2215, '/'}, {0x2501, 196},
    {0x2503, 179}, {0x256D, 218}, {0x256E, 191}, {0x256F, 217}, {0x2570, 192},
};

}  // namespace

bool looks_like_utf8(std::string_view start, bool whole) {
    bool multi_byte = false;
    for (std::size_t at = 0; at < start.size();) {
        const int n = valid_sequence(start, at);
        if (n == 0) return false;
        if (n < 0) return !whole;  // a multi-byte sequence cut by the end of the view
        if (n > 1) multi_byte = true;
        at += static_cast<std::size_t>(n);
    }
    return multi_byte;
}

void choose_print_text_reading(TextReader& reader) {
    PrintTextReading& r = print_text_reading;
    r = PrintTextReading{};
    r.tab_distance = settings.tab_distance;
    switch (settings.text_encoding) {
        case Settings::TextEncoding::utf8: r.utf8 = true; break;
        case Settings::TextEncoding::cp437: r.utf8 = false; break;
        case Settings::TextEncoding::automatic: {
            bool whole = true;
            const std::string_view start = peek_text(reader, text_peek_limit, whole);
            r.utf8 = looks_like_utf8(start, whole);
            break;
        }
    }
}

unsigned char nearest_cp437(char32_t ch) {
    if (ch < 0x80) return static_cast<unsigned char>(ch);
    if (ch == 0x00A0) return ' ';  // code page 437's own no-break space has no letter in a font
    // Code page 437's own letters; its control-code glyphs (1-31) are
    // not letters a font holds.
    if (const int b = unicode_to_cp437(ch); b >= 127) return static_cast<unsigned char>(b);
    for (const auto& [from, to] : nearest_table)
        if (from == ch) return to;
    if (ch >= 0x00C0 && ch <= 0x00FF && latin1_base_letters[ch - 0x00C0] != ' ')
        return static_cast<unsigned char>(latin1_base_letters[ch - 0x00C0]);
    return '?';
}

std::string utf8_line_to_cp437(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t at = 0; at < line.size();) {
        const int n = valid_sequence(line, at);
        if (n <= 1) {
            out += line[at++];  // ASCII, or a byte of no valid sequence
            continue;
        }
        out += static_cast<char>(nearest_cp437(decode(line, at, n)));
        at += static_cast<std::size_t>(n);
    }
    return out;
}

void expand_tabs(std::string& line, int distance) {
    if (distance <= 0 || line.find('\t') == std::string::npos) return;
    std::string out;
    out.reserve(line.size() + static_cast<std::size_t>(distance));
    const auto step = static_cast<std::size_t>(distance);
    for (const char c : line) {
        if (c != '\t') {
            out += c;
            continue;
        }
        out.append(step - out.size() % step, ' ');
        if (out.size() > max_line_length) throw ProgramError(14);
    }
    line = std::move(out);
}

void prepare_print_line(std::string& line) {
    PrintTextReading& r = print_text_reading;
    if (r.utf8) {
        if (r.first_line && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // Most lines of most files are plain ASCII: nothing to map.
        if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            line = utf8_line_to_cp437(line);
    }
    r.first_line = false;
    // A form feed that opens a line is dropped when the line opens its
    // page: the columns count from after it.
    if (!line.empty() && line[0] == '\f') {
        std::string rest = line.substr(1);
        expand_tabs(rest, r.tab_distance);
        line.resize(1);
        line += rest;
        return;
    }
    expand_tabs(line, r.tab_distance);
}

}  // namespace tv
