#include "base/settings.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/numbers.h"

namespace tv {

Settings settings;

void apply_defaults(Settings& s) {
    s.default_font = "NORMAL";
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
    s.printer_kind = Settings::PrinterKind::nine_pin;
    s.mono = false;
    s.slow = false;
    s.snow = false;
    s.sound = true;
}

void apply_colour_defaults() {
    ColourRoles& c = settings.colours;
    if (settings.mono) {
        c = {.background = 0x07, .menu = 0x07, .message = 0x70, .cursor = 0x70, .heading = 0x07, .shadow = 0x70};
        return;
    }
    if (c.background == 0) c.background = 0x30;
    if (c.menu == 0) c.menu = 0x17;
    if (c.message == 0) c.message = 0x47;
    if (c.cursor == 0) c.cursor = 0x04;
    if (c.heading == 0) c.heading = 0x70;
    if (c.shadow == 0) c.shadow = 0x30;
}

std::optional<Settings::PrinterKind> printer_kind_named(std::string_view pins) {
    const std::size_t first = pins.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    pins = pins.substr(first, pins.find_last_not_of(' ') + 1 - first);
    if (pins == "9") return Settings::PrinterKind::nine_pin;
    if (pins == "24") return Settings::PrinterKind::twenty_four_pin;
    return std::nullopt;
}

const char* pins_answer(Settings::PrinterKind kind) {
    return kind == Settings::PrinterKind::twenty_four_pin ? "24" : "9";
}

int lines_per_page_maximum(int letter_rows) {
    const Settings& s = settings;
    long pitch = round_even(letter_rows * numeric_value(s.height_magnification) + numeric_value(s.between_lines));
    const long usable = round_even(numeric_value(s.paper_width) * 120 - numeric_value(s.top_margin) * 120);
    if (pitch < 1) pitch = 1;  // only reachable with a magnification of 0
    long maximum = usable / pitch;
    return static_cast<int>(std::clamp(maximum, 1L, 120L));
}

namespace {

// Writes a corrected value into a setting, left-justified in its width.
void correct_to(std::string& field, std::string_view value) {
    const std::size_t width = std::max(field.size(), value.size());
    field.assign(value);
    field.resize(width, ' ');
}

// The most data columns an ESC L count can say.
constexpr double max_graphics_columns = 65535;
// The most inches a four-character setting holds; a paper height or a
// left margin beyond it would overflow the paper position.
constexpr double max_setting_inches = 9999;

}  // namespace

// Checks and completes the settings before a job; corrections stay. Values
// that the printer arithmetic handles soundly are kept, even beyond the
// forms' ranges; a value that would overflow, feed without end or send a
// malformed command becomes the nearest value the forms accept.
void correct_settings(const FontMeasure& font) {
    Settings& s = settings;
    for (std::string* mag : {&s.width_magnification, &s.height_magnification}) {
        const double v = numeric_value(*mag);
        if (v < 1) correct_to(*mag, "1");
        else if (v > 5) correct_to(*mag, "5");
    }
    // A negative height would move the paper back without end.
    const double height = numeric_value(s.paper_height);
    if (height < 0) correct_to(s.paper_height, "0");
    else if (height > max_setting_inches) correct_to(s.paper_height, "20");
    const double left = numeric_value(s.left_margin);
    if (left < -max_setting_inches) correct_to(s.left_margin, "0");
    else if (left > max_setting_inches) correct_to(s.left_margin, "99.9");
    // Every graphics line spans the paper less the top margin.
    const double width = numeric_value(s.paper_width);
    if (std::nearbyint(width * 120) > max_graphics_columns) correct_to(s.paper_width, "15");
    else if (width < -max_setting_inches) correct_to(s.paper_width, "3");
    if (numeric_value(s.top_margin) > numeric_value(s.paper_width) - 1 ||
        std::nearbyint(numeric_value(s.paper_width) * 120) - std::nearbyint(numeric_value(s.top_margin) * 120) >
            max_graphics_columns)
        correct_to(s.top_margin, "0");
    // Every feed of a character position must fit the one byte of ESC 3.
    const long letter_width = round_even(numeric_value(s.width_magnification)) * font.cells;
    const long passes = letter_width / 7 + 1;
    const long last_feed = 3 * (letter_width - 7 * (passes - 1)) + round_even(numeric_value(s.between_letters)) - 1;
    if (last_feed > 255) correct_to(s.between_letters, "9");
    else if (last_feed < 0 && (passes == 1 || 21 + last_feed < 0))
        correct_to(s.between_letters, std::to_string(std::clamp(font.spacing, 0, 9)));
    // One line slot alone must fit a graphics line.
    const double spacing = numeric_value(s.between_lines);
    const long letter_height = round_even(numeric_value(s.height_magnification)) * font.rows;
    if (spacing < 0) correct_to(s.between_lines, "0");
    else if (round_even(spacing) + letter_height > max_graphics_columns) correct_to(s.between_lines, "9");
    const int maximum = lines_per_page_maximum(font.rows);
    const double lines = numeric_value(s.lines_per_page);
    if (round_even(lines) < 1 || lines > maximum) correct_to(s.lines_per_page, shortest_decimal(maximum));
}
}  // namespace tv
