#include "startup/command_line.h"

#include <string>
#include <string_view>

#include "startup/settings.h"

namespace tv {

namespace {

bool has_option(std::string_view option) {
    return command_tail.find(option) != std::string::npos;
}

// The value text of an option that occurs: up to three characters after
// its first occurrence, a single "=" skipped.
std::string_view option_value(std::string_view option) {
    const std::string_view tail = command_tail;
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

}  // namespace

bool go_requested() { return has_option("/GO"); }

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
    // Assigned as one character: GCC 12 warns (-Wrestrict) wrongly about
    // assigning the literal "Y" here once the calls around it are inlined.
    if (has_option("/DS")) s.double_strike.assign(1, 'Y');
    apply_magnification("/HM", s.height_magnification);
    apply_magnification("/WM", s.width_magnification);
    apply_checked("/PW", s.paper_width, [](double v) { return v >= 3 && v <= 15; });
    apply_checked("/PH", s.paper_height, [](double v) { return v == 0 || (v >= 3 && v <= 20); });
    if (go_requested()) s.go_mode = true;
}

void parse_print_file_and_font() {
    std::string_view head = command_tail;
    head = head.substr(0, head.find('/'));
    head = head.substr(0, head.find_last_not_of(' ') + 1);  // npos + 1 == 0
    const auto blank = head.find(' ');
    if (blank == std::string_view::npos) {
        settings.print_file = std::string(head);
        return;
    }
    settings.print_file = std::string(head.substr(0, blank));
    settings.default_font = trim_blanks(head.substr(blank));
}

}  // namespace tv
