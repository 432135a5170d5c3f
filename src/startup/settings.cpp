/*
 * Holds the program-wide settings record and converts between its text fields, numbers and colour
 * attributes. Print-job values stay right-justified text whose width apply_defaults sets, so it
 * must run before store_fixed, which keeps a field's current length.
 */
#include "startup/settings.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tv {

Settings settings;
std::string command_tail;
std::string command_file_typed;

void apply_defaults() {
    Settings& s = settings;
    s.default_font = "NORMAL";
    // Each text's length here is the width store_fixed keeps from then on, such as 4 for " 8.5"
    // and 3 for " 60".
    s.start_page = " 1";
    s.double_strike = "N";
    s.paper_width = " 8.5";
    s.paper_height = "11.0";
    s.width_magnification = "1";
    s.height_magnification = "1";
    s.left_margin = "  .5";
    s.top_margin = "  .5";
    s.between_letters = "1";
    s.between_lines = "1";
    s.lines_per_page = " 60";
    s.mono = false;
    s.slow = false;
    s.snow = false;
    s.sound = true;
}

void store_fixed(std::string& field, std::string_view value) {
    // Field " 8.5" (width 4) given "12" becomes "  12"; given "12.25" it becomes "12.2". A field
    // of length 0 stays empty.
    const std::size_t width = field.size();
    if (value.size() >= width) {
        field.assign(value.substr(0, width));
    } else {
        field.assign(width - value.size(), ' ');
        field.append(value);
    }
}

double numeric_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') sign = -1;
        ++i;
    }
    double value = 0;
    bool point = false;
    double scale = 1;
    // Reading stops at the first character that is not a digit, blank or first point: "1.2.3"
    // gives 1.2, "1 2" gives 12, text with no digits gives 0.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') continue;  // blanks inside a number are ignored
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else {
            break;
        }
    }
    return sign * value;
}

std::string trim_blanks(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const auto e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

std::string upper_case(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

long round_even(double value) {
    // For example 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double r = std::nearbyint(value);  // default mode: half to even
    // Converting a value outside long's range is undefined; saturate.
    if (std::isnan(r)) return 0;
    if (r >= 9.2e18) return LONG_MAX;
    if (r <= -9.2e18) return LONG_MIN;
    return static_cast<long>(r);
}

std::string shortest_decimal(double value) {
    char buf[400];  // room for any finite double in %f form
    // Six decimals round the value first: 0.5 prints as 0.500000, loses its zeros to 0.5, then its
    // leading zero to .5; -0.0000001 ends as -0 and becomes 0.
    std::snprintf(buf, sizeof buf, "%.6f", value);
    std::string text = buf;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    return text;
}

const char* const colour_names[16] = {
    "Black", "Blue",     "Green",    "Cyan",    "Red",    "Magenta",    "Brown",  "White",
    "Gray",  "Lt Blue",  "Lt Green", "Lt Cyan", "Lt Red", "Lt Magenta", "Yellow", "Lt White"};

std::string colour_text(std::uint8_t attribute) {
    // The low nibble names the foreground, the high one the background: 0x47 gives White on Red.
    return std::string(colour_names[attribute % 16]) + " on " + colour_names[(attribute / 16) % 16];
}

std::optional<std::uint8_t> read_colour_text(std::string_view upper_text) {
    // Only the first " ON " splits the text, so it needs one blank either side; "LT WHITE ON BLUE"
    // gives 0x1F.
    const auto on = upper_text.find(" ON ");
    if (on == std::string_view::npos) return std::nullopt;
    const std::string fg_name = trim_blanks(upper_text.substr(0, on));
    const std::string bg_name = trim_blanks(upper_text.substr(on + 4));
    int fg = -1, bg = -1;
    for (int i = 0; i < 16; ++i)
        if (fg < 0 && upper_case(colour_names[i]) == fg_name) fg = i;
    // Backgrounds take only the first eight names, so WHITE ON GRAY is refused.
    for (int i = 0; i < 8; ++i)
        if (bg < 0 && upper_case(colour_names[i]) == bg_name) bg = i;
    if (fg < 0 || bg < 0) return std::nullopt;
    return static_cast<std::uint8_t>(bg * 16 + fg);
}

void apply_colour_defaults() {
    Settings& s = settings;
    // Mono replaces every role, even ones already set; colour fills only roles still 0, so a role
    // at 0 always takes its default.
    if (s.mono) {
        s.background_color = 0x07;
        s.menu_color = 0x07;
        s.message_color = 0x70;
        s.cursor_color = 0x70;
        s.heading_color = 0x07;
        s.shadow_color = 0x70;
        return;
    }
    if (s.background_color == 0) s.background_color = 0x30;
    if (s.menu_color == 0) s.menu_color = 0x17;
    if (s.message_color == 0) s.message_color = 0x47;
    if (s.cursor_color == 0) s.cursor_color = 0x04;
    if (s.heading_color == 0) s.heading_color = 0x70;
    if (s.shadow_color == 0) s.shadow_color = 0x30;
}

}  // namespace tv
