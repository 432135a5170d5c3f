#include "printing/print_text.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/program_error.h"
#include "startup/settings.h"

namespace tv {

PrintTextReading print_text_reading;

bool looks_like_utf8(std::string_view start, bool whole) {
    bool multi_byte = false;
    for (std::size_t at = 0; at < start.size();) {
        const int n = utf8_sequence(start, at);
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
            line = utf8_to_cp437(line);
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
