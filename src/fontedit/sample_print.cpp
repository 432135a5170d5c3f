#include "fontedit/sample_print.h"

#include <algorithm>
#include <cstdio>

#include "base/numbers.h"
#include "base/program_error.h"
#include "base/settings.h"
#include "files/file_writes.h"
#include "files/files.h"
#include "fontedit/font_editing.h"
#include "printing/print_run.h"
#include "terminal/screen.h"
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

// Two boxes side by side, each two cells wide and high: the junctions of
// their top, middle and bottom rows (left, middle and right of the first
// box, then of the second) and the upright lines between the rows.
struct BoxPair {
    int junctions[3][6];
    int first_upright;
    int second_upright;
};

constexpr int double_across = 205;
constexpr int single_across = 196;

std::vector<std::string> box_pair_rows(const BoxPair& p) {
    const auto row = [](const int(&j)[6]) {
        return codes({{j[0], 1},
                      {double_across, 4},
                      {j[1], 1},
                      {double_across, 4},
                      {j[2], 1},
                      {32, 4},
                      {j[3], 1},
                      {single_across, 4},
                      {j[4], 1},
                      {single_across, 4},
                      {j[5], 1}});
    };
    const int a = p.first_upright;
    const int b = p.second_upright;
    const std::string uprights =
        codes({{a, 1}, {32, 4}, {a, 1}, {32, 4}, {a, 1}, {32, 4}, {b, 1}, {32, 4}, {b, 1}, {32, 4}, {b, 1}});
    return {row(p.junctions[0]), uprights, row(p.junctions[1]), uprights, row(p.junctions[2])};
}

// Boxes of double and single lines, mixed boxes, blocks and shades.
std::vector<std::string> box_blocks() {
    constexpr BoxPair plain{
        {{201, 203, 187, 218, 194, 191}, {204, 206, 185, 195, 197, 180}, {200, 202, 188, 192, 193, 217}}, 186, 179};
    constexpr BoxPair mixed{
        {{213, 209, 184, 214, 210, 183}, {198, 216, 181, 199, 215, 182}, {212, 207, 190, 211, 208, 189}}, 179, 186};
    const auto shade = [](int code) {
        return codes({{219, 1}, {32, 1}, {221, 1}, {32, 5}, {222, 1}, {32, 1}, {219, 1}, {32, 4}, {code, 11}});
    };
    std::vector<std::string> rows{""};
    for (const BoxPair& pair : {plain, mixed}) {
        for (std::string& r : box_pair_rows(pair)) rows.push_back(std::move(r));
        rows.emplace_back();
    }
    rows.push_back(codes({{220, 11}, {32, 15}}));
    for (int code : {176, 176, 177, 177, 178, 178}) rows.push_back(shade(code));
    rows.push_back(codes({{223, 11}, {32, 15}}));
    return rows;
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

// The print settings of the sample, each in its setting's usual width: a
// job's defaults, but for a left margin of its own and the top margin and
// lines a page that its lines take.
void set_sample_settings(int rows, int line_count) {
    Settings defaults;
    apply_defaults(defaults);
    Settings& s = settings;
    s.print_file = sample_file;
    for (std::string Settings::*field :
         {&Settings::start_page, &Settings::double_strike, &Settings::paper_width, &Settings::paper_height,
          &Settings::width_magnification, &Settings::height_magnification, &Settings::between_letters,
          &Settings::between_lines})
        s.*field = defaults.*field;
    s.left_margin = "   1";
    s.lines_per_page = fitted(line_count, 3);
    s.top_margin = fitted(std::max(0.0, numeric_value(sample_top_margin(rows, line_count))), 4);
}

// Shows where the print went (the preview's file, say) until a key.
void show_where(const std::string& where) {
    tell(where.size() <= 74 ? where : "..." + where.substr(where.size() - 71));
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
        } catch (const ProgramError&) {}
        throw;
    }
    delete_file(sample_file);
    if (!result.where.empty()) show_where(result.where);
}

}  // namespace tv
