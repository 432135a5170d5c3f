#include "fontedit/sample_print.h"

#include <algorithm>
#include <cstdio>

#include "base/numbers.h"
#include "base/settings.h"
#include "fontedit/font_editing.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/program_error.h"
#include "platform/screen.h"
#include "printing/print_run.h"
#include "ui/windows.h"

namespace tv {

namespace {

constexpr const char* sample_file = "EXAMPLE.$$$";

// A line of character codes, a run of equal codes written {code, count}.
std::string codes(std::initializer_list<std::pair<int, int>> runs) {
    std::string line;
    for (const auto& [code, count] : runs) line.append(static_cast<std::size_t>(count), static_cast<char>(code));
    return line;
}

// Boxes of double and single lines, mixed boxes, blocks and shades.
std::vector<std::string> box_blocks() {
    const auto box_line = [](int a, int fill, int b, int c, int d, int line2, int e, int f) {
        return codes({{a, 1}, {fill, 4}, {b, 1}, {fill, 4}, {c, 1}, {32, 4}, {d, 1}, {line2, 4}, {e, 1}, {line2, 4}, {f, 1}});
    };
    const auto bars = [](int a, int b) { return codes({{a, 1}, {32, 4}, {a, 1}, {32, 4}, {a, 1}, {32, 4}, {b, 1}, {32, 4}, {b, 1}, {32, 4}, {b, 1}}); };
    const auto shade = [](int code) { return codes({{219, 1}, {32, 1}, {221, 1}, {32, 5}, {222, 1}, {32, 1}, {219, 1}, {32, 4}, {code, 11}}); };
    return {
        "",
        box_line(201, 205, 203, 187, 218, 196, 194, 191),
        bars(186, 179),
        box_line(204, 205, 206, 185, 195, 196, 197, 180),
        bars(186, 179),
        box_line(200, 205, 202, 188, 192, 196, 193, 217),
        "",
        box_line(213, 205, 209, 184, 214, 196, 210, 183),
        bars(179, 186),
        box_line(198, 205, 216, 181, 199, 196, 215, 182),
        bars(179, 186),
        box_line(212, 205, 207, 190, 211, 196, 208, 189),
        "",
        codes({{220, 11}, {32, 15}}),
        shade(176), shade(176), shade(177), shade(177), shade(178), shade(178),
        codes({{223, 11}, {32, 15}}),
    };
}

// A number in a setting of `width` characters, right-justified, with as
// many decimals as fit.
std::string fitted(double value, std::size_t width) {
    for (int decimals = 6; decimals >= 0; --decimals) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        std::string text = buffer;
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
        if (text.starts_with("0.")) text.erase(0, 1);
        if (text.size() <= width) return std::string(width - text.size(), ' ') + text;
    }
    return std::string(width, '9');
}

// The print settings of the sample, each in its setting's usual width.
void set_sample_settings(int rows, int line_count) {
    Settings& s = settings;
    s.print_file = sample_file;
    s.start_page = " 1";
    s.double_strike = "N";
    s.paper_width = " 8.5";
    s.paper_height = "11.0";
    s.width_magnification = "1";
    s.height_magnification = "1";
    s.left_margin = "   1";
    s.between_letters = "1";
    s.between_lines = "1";
    s.lines_per_page = fitted(line_count, 3);
    s.top_margin = fitted(std::max(0.0, numeric_value(sample_top_margin(rows, line_count))), 4);
}

// Shows where the print went (the preview's file, say) until a key.
void show_where(const std::string& where) {
    show_message(where.size() <= 74 ? where : "..." + where.substr(where.size() - 71));
    hide_cursor();
    wait_key();
    restore_area();
}

}  // namespace

std::vector<std::string> sample_lines(int highest_code) {
    std::vector<std::string> lines = {
        font_file_name(),
        "",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "abcdefghijklmnopqrstuvwxyz",
        "0123456789 !\"#$%&'()*+,-./",
        ":;<=>?@[\\]^_`{|}~",
        std::string(26, '_'),
        "",
        "The quick brown fox jumps",
        "over the lazy dog.",
        "",
        "($12,345.67) + 8 / 9.0 > 1",
        "",
    };
    for (int g = 0; g <= 9; ++g) {
        if (highest_code <= 127 + 13 * g) continue;
        std::string line;
        for (int code = 128 + 13 * g; code <= std::min(140 + 13 * g, 254); ++code) {
            const char ch = static_cast<char>(code);
            line += g % 2 == 0 ? std::string{ch, ' '} : std::string{' ', ch};
        }
        lines.push_back(line);
    }
    if (highest_code > 178)
        for (std::string& line : box_blocks()) lines.push_back(std::move(line));
    return lines;
}

std::string sample_top_margin(int rows, int line_count) {
    const float inches = static_cast<float>(960 - (rows + 2) * line_count) / 240.0f;
    if (inches < 0) return "  0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(inches));
    std::string text = buffer;
    if (text.starts_with("0.")) text.erase(0, 1);
    return " " + text;
}

void sample_print(int rows, int highest_code) {
    const std::vector<std::string> lines = sample_lines(highest_code);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    close_all_files();
    write_whole_file(sample_file, text);
    set_sample_settings(rows, static_cast<int>(lines.size()));
    PrintResult result;
    try {
        result = print_with_prompt();
    } catch (...) {
        // The failure that ends the print is the one reported; the sample
        // file goes all the same.
        try {
            delete_file(sample_file);
        } catch (const ProgramError&) {
        }
        throw;
    }
    delete_file(sample_file);
    if (!result.where.empty()) show_where(result.where);
}

}  // namespace tv
