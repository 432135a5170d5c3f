/*
 * Blank, case and fixed-width helpers over ASCII, plus a UTF-8 cleaner. harmless_text walks the
 * text one sequence at a time, using utf8_length to size each lead byte and utf8_code_point to
 * decode and check it. Only the letters a-z change case, with no locale involved.
 */
#include "base/text.h"

#include <cstdint>

namespace tv {

namespace {

// The code point of the valid UTF-8 sequence of `length` bytes at the start
// of `s`, or -1 when those bytes are not one (a missing or stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
long utf8_code_point(std::string_view s, std::size_t length) {
    // A sequence cut off by the end of the text is not valid.
    if (s.size() < length) return -1;
    const auto lead = static_cast<std::uint8_t>(s[0]);
    // Keeps the lead's payload bits: the mask is 0x1F for two bytes, 0x0F for three and 0x07 for
    // four.
    long cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<std::uint8_t>(s[k]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms: E0 80 80 decodes to 0, below 0x800. F4 90 80 80 decodes past
    // 0x10FFFF and is rejected too.
    constexpr long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

std::size_t utf8_length(std::uint8_t lead) {
    // The bytes 0x80 to 0xC1 and 0xF5 to 0xFF give 0, since they are continuation bytes or leads
    // that can only begin overlong or too-large forms.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::string trim_blanks(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const auto e = text.find_last_not_of(' ');
    // An all-blank text has already returned empty.
    return std::string(text.substr(b, e - b + 1));
}

std::string upper_case(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

void store_fixed(std::string& field, std::string_view value) {
    const std::size_t width = field.size();
    // With a width of 2, "123" stores "12" and "7" stores " 7"; an empty field stays empty.
    if (value.size() >= width) {
        field.assign(value.substr(0, width));
    } else {
        field.assign(width - value.size(), ' ');
        field.append(value);
    }
}

std::string harmless_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte < 0x80) {
            out += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
            ++at;
            continue;
        }
        const std::size_t length = utf8_length(byte);
        const long cp = length == 0 ? -1 : utf8_code_point(text.substr(at), length);
        // The valid code points up to 0x9F are the C1 controls, and each such sequence becomes a
        // single '?'. An invalid lead advances only one byte, so the next byte is tried afresh.
        if (cp < 0 || cp <= 0x9F) {
            out += '?';
            at += cp < 0 ? 1 : length;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace tv
