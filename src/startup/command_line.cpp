#include "startup/command_line.h"
#include "startup/startup_state.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "base/print_file.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"

namespace tv {

namespace {

bool has_option(std::string_view option) { return startup_state.command_tail.find(option) != std::string::npos; }

// The value text of an option that occurs: up to three characters after
// its first occurrence, a single "=" skipped.
std::string_view option_value(std::string_view option) {
    const std::string_view tail = startup_state.command_tail;
    std::size_t at = tail.find(option) + option.size();
    if (at < tail.size() && tail[at] == '=') ++at;
    return tail.substr(at, 3);
}

void apply_number(std::string_view option, std::string& field) {
    if (has_option(option)) store_fixed(field, shortest_decimal(numeric_value(option_value(option))));
}

void apply_magnification(std::string_view option, std::string& field) {
    if (!has_option(option)) return;
    long m = round_even(numeric_value(option_value(option)));
    if (m < 1 || m > 5) m = 1;
    store_fixed(field, std::to_string(m));
}

// Stores the value only when `accepted` allows it; otherwise the setting
// keeps what it held.
void apply_checked(std::string_view option, std::string& field, bool (*accepted)(double)) {
    if (!has_option(option)) return;
    const double value = numeric_value(option_value(option));
    if (accepted(value)) store_fixed(field, shortest_decimal(value));
}

// The value of an option that takes it whole (/TABS, /PINS), as typed:
// after the option, its "=" and any blanks, up to the next blank or
// option, however long (not the three characters of the other options,
// so that trailing text is seen and refused).
std::string whole_value(std::string_view option) {
    const std::string_view tail = startup_state.command_tail;
    std::size_t at = tail.find(option) + option.size();
    if (at < tail.size() && tail[at] == '=') ++at;
    while (at < tail.size() && tail[at] == ' ') ++at;
    const std::size_t end = std::min(tail.find_first_of(" /", at), tail.size());
    return std::string(tail.substr(at, end - at));
}

std::string tab_text() { return whole_value("/TABS"); }
std::string pins_text() { return whole_value("/PINS"); }

// A tab distance is a whole number from 0 to max_tab_distance written
// plainly: digits alone, no leading zero but in "0" itself.
bool tab_value_accepted() {
    const std::string value = tab_text();
    if (value.empty() || value.size() > 2 || (value.size() == 2 && value[0] == '0')) return false;
    for (const char c : value)
        if (c < '0' || c > '9') return false;
    return std::stoi(value) <= max_tab_distance;
}

}  // namespace

bool go_requested() { return has_option("/GO"); }

bool view_requested() { return has_option("/VIEW"); }

void apply_command_line_options() {
    Settings& s = settings;
    if (has_option("/M")) s.mono = true;
    if (has_option("/B")) s.slow = true;
    if (has_option("/S")) s.sound = false;
    apply_number("/LM", s.left_margin);
    apply_number("/TM", s.top_margin);
    apply_number("/LPP", s.lines_per_page);
    apply_number("/SP", s.start_page);
    apply_number("/BLTR", s.between_letters);
    apply_number("/BLIN", s.between_lines);
    if (has_option("/WS")) s.strip_high_bit = true;
    if (has_option("/DS")) s.double_strike = 'Y';  // a char: GCC 12 warns falsely (-Wrestrict) on the text "Y"
    apply_magnification("/HM", s.height_magnification);
    apply_magnification("/WM", s.width_magnification);
    apply_checked("/PW", s.paper_width, [](double v) { return v >= 3 && v <= 15; });
    apply_checked("/PH", s.paper_height, [](double v) { return v == 0 || (v >= 3 && v <= 20); });
    // The view stands in for printing at once: a fault ends the program
    // with its line, as it would the printing.
    if (go_requested() || view_requested()) s.go_mode = true;
    if (has_option("/UTF8")) s.text_encoding = Settings::TextEncoding::utf8;
    if (has_option("/CP437")) s.text_encoding = Settings::TextEncoding::cp437;
    if (has_option("/TABS") && tab_value_accepted()) s.tab_distance = std::stoi(tab_text());
    if (has_option("/PINS"))
        if (const auto kind = printer_kind_named(pins_text())) s.printer_kind = *kind;
}

std::string refused_options() {
    if (has_option("/TABS") && !tab_value_accepted())
        return "/TABS=" + tab_text() + ": tab stops are every 0 to " + std::to_string(max_tab_distance) + " columns";
    if (has_option("/PINS") && !printer_kind_named(pins_text()))
        return "/PINS=" + pins_text() + ": the printer has 9 or 24 pins";
    if (has_option("/UTF8") && has_option("/CP437"))
        return "/UTF8 and /CP437 together: the file is read one way or the other";
    return {};
}

void parse_print_file_and_font() {
    std::string_view head = startup_state.command_tail;
    head = head.substr(0, head.find('/'));
    head = head.substr(0, head.find_last_not_of(' ') + 1);  // npos + 1 == 0
    std::size_t file_end = head.find(' ');
    const std::string typed = typed_name_in_tail_form();
    if (file_end != std::string_view::npos && typed.find(' ') != std::string::npos && head.starts_with(typed) &&
        (head.size() == typed.size() || head[typed.size()] == ' ') && file_exists(command_file_typed))
        file_end = typed.size();
    if (file_end == std::string_view::npos) {
        settings.print_file = std::string(head);
        return;
    }
    settings.print_file = std::string(head.substr(0, file_end));
    std::string font = trim_blanks(head.substr(file_end));
    if (font.empty()) return;
    if (font.size() > 4 && font.ends_with(".FNT")) font.resize(font.size() - 4);
    settings.default_font = font;
}

}  // namespace tv
