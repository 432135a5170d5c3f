#include "printing/print_text.h"

#include <algorithm>

#include "base/program_error.h"
#include "base/settings.h"
#include "charset/cp437.h"
#include "printing/option_wording.h"
#include "printing/printing_state.h"

namespace tv {

namespace {

struct Utf8Check {
    bool valid = true;        // every byte is part of a valid sequence
    bool multi_byte = false;  // at least one sequence beyond ASCII
};

Utf8Check check_utf8(std::string_view text, bool whole) {
    Utf8Check c;
    for (std::size_t at = 0; at < text.size();) {
        const int n = utf8_sequence(text, at);
        if (n == 0 || (n < 0 && whole)) return {false, c.multi_byte};
        if (n < 0) return {true, true};  // a multi-byte sequence cut by the end of the view
        if (n > 1) c.multi_byte = true;
        at += static_cast<std::size_t>(n);
    }
    return c;
}

// Watches a line read as code page 437 for UTF-8 letters.
void watch_for_utf8(PrintTextReading& r, std::string_view line) {
    if (r.late_not_utf8 ||
        std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return;
    const Utf8Check c = check_utf8(line, true);
    if (!c.valid) r.late_not_utf8 = true;
    else if (r.late_utf8_line == 0) r.late_utf8_line = r.line_number;
}

}  // namespace

bool looks_like_utf8(std::string_view start, bool whole) {
    const Utf8Check c = check_utf8(start, whole);
    return c.valid && c.multi_byte;
}

std::string reading_advice() {
    const PrintTextReading& r = printing_state.text_reading;
    if (r.late_utf8_line == 0 || r.late_not_utf8) return {};
    return "Read as code page 437 (its first 64 KiB are plain ASCII), the file holds UTF-8 letters from line " +
           std::to_string(r.late_utf8_line) + " on: " + printing_state.option_wording.utf8_reading() +
           " prints them as UTF-8.";
}

// Text in UTF-16 without a byte order mark: in its first bytes (at least
// 8), the bytes on one side of each pair are zero, nearly all, and those
// on the other side nearly never, as Latin letters, digits and blanks
// come out in UTF-16. "LE" when the zeros come second.
std::string_view utf16_without_mark(std::string_view start) {
    const std::size_t n = std::min<std::size_t>(start.size(), 512) / 2 * 2;
    if (n < 8) return {};
    std::size_t zero[2] = {0, 0};
    for (std::size_t i = 0; i < n; ++i)
        if (start[i] == '\0') ++zero[i % 2];
    const std::size_t pairs = n / 2;
    const auto nearly_all = [&](std::size_t k) { return k * 10 >= pairs * 9; };
    const auto nearly_none = [&](std::size_t k) { return k * 10 <= pairs; };
    if (nearly_all(zero[1]) && nearly_none(zero[0])) return "LE";
    if (nearly_all(zero[0]) && nearly_none(zero[1])) return "BE";
    return {};
}

std::string unread_text_reason(TextReader& reader) {
    if (settings.text_encoding == Settings::TextEncoding::cp437) return {};
    bool whole = true;
    const std::string_view start = peek_text(reader, 512, whole);
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF")
        return "The print file is UTF-16 text (it begins with a UTF-16 byte order mark), which Tor-Vel does not "
               "read; convert it to UTF-8 first (iconv -f UTF-16 -t UTF-8).";
    const std::string_view order = utf16_without_mark(start);
    if (order.empty()) return {};
    return "The print file looks like UTF-16 text (a zero byte beside each letter), which Tor-Vel does not read; "
           "convert it to UTF-8 first (iconv -f UTF-16" +
           std::string(order) + " -t UTF-8).";
}

void choose_print_text_reading(TextReader& reader) {
    PrintTextReading& r = printing_state.text_reading;
    r = PrintTextReading{};
    r.tab_distance = settings.tab_distance;
    switch (settings.text_encoding) {
        case Settings::TextEncoding::utf8: r.utf8 = true; break;
        case Settings::TextEncoding::cp437: r.utf8 = false; break;
        case Settings::TextEncoding::automatic: {
            bool whole = true;
            const std::string_view start = peek_text(reader, text_peek_limit, whole);
            const Utf8Check c = check_utf8(start, whole);
            r.utf8 = c.valid && c.multi_byte;
            r.watching = c.valid && !c.multi_byte;
            break;
        }
    }
    // A UTF-8 letter takes up to 4 bytes: the line's limit counts letters.
    reader.line_limit = r.utf8 ? 4 * max_line_length : max_line_length;
}

ProgramError line_too_long(int line_number) { return ProgramError(14, line_number); }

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
    PrintTextReading& r = printing_state.text_reading;
    ++r.line_number;
    if (r.watching) watch_for_utf8(r, line);
    if (r.utf8) {
        if (r.first_line && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // Most lines of most files are plain ASCII: nothing to map.
        if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            line = utf8_to_cp437(line);
    }
    r.first_line = false;
    try {
        // A form feed that opens a line is dropped when the line opens its
        // page: the columns count from after it.
        if (!line.empty() && line[0] == '\f') {
            std::string rest = line.substr(1);
            expand_tabs(rest, r.tab_distance);
            line.resize(1);
            line += rest;
        } else {
            expand_tabs(line, r.tab_distance);
        }
    } catch (const ProgramError& e) {
        if (e.code == 14) throw line_too_long(r.line_number);
        throw;
    }
    if (line.size() > max_line_length) throw line_too_long(r.line_number);
}

}  // namespace tv
