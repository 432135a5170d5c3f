#include "startup/profile.h"
#include "startup/startup_state.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/colours.h"
#include "base/numbers.h"
#include "base/program_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"
#include "printing/error_messages.h"

namespace tv {

namespace {

// The keys in the order the reader tests them and the writer writes them.
struct ColourKey {
    const char* key;
    std::uint8_t ColourRoles::*field;
};
constexpr ColourKey colour_keys[] = {
    {"BACKGROUND COLOR", &ColourRoles::background}, {"MENU COLOR", &ColourRoles::menu},
    {"MESSAGE COLOR", &ColourRoles::message},       {"CURSOR COLOR", &ColourRoles::cursor},
    {"HEADING COLOR", &ColourRoles::heading},       {"SHADOW COLOR", &ColourRoles::shadow},
};
// Colour keys are written padded to this width, so values line up.
constexpr std::size_t colour_key_width = 17;

// A numeric key, and the values the forms would let it hold: `range`
// says them to the user, `accepted` tests a value with the settings as the
// whole profile left them (the top margin depends on the paper width).
struct FixedKey {
    const char* key;
    std::string Settings::*field;
    const char* range;
    bool (*accepted)(double value, const Settings& s);
};
constexpr FixedKey fixed_keys[] = {
    {"PAPER WIDTH", &Settings::paper_width, "3 to 15 inches", [](double v, const Settings&) { return v >= 3 && v <= 15; }},
    {"PAPER HEIGHT", &Settings::paper_height, "0 to 20 inches",
     [](double v, const Settings&) { return v >= 0 && v <= 20; }},
    {"WIDTH MAGNIFICATION", &Settings::width_magnification, "1 to 5",
     [](double v, const Settings&) { return v >= 1 && v <= 5; }},
    {"HEIGHT MAGNIFICATION", &Settings::height_magnification, "1 to 5",
     [](double v, const Settings&) { return v >= 1 && v <= 5; }},
    {"LEFT MARGIN", &Settings::left_margin, "0 or more inches", [](double, const Settings&) { return true; }},
    {"TOP MARGIN", &Settings::top_margin, "at most the paper width less 1 inch",
     [](double v, const Settings& s) { return v <= numeric_value(s.paper_width) - 1; }},
    {"BETWEEN LETTERS", &Settings::between_letters, "0 to 9", [](double, const Settings&) { return true; }},
    {"BETWEEN LINES", &Settings::between_lines, "0 to 9", [](double, const Settings&) { return true; }},
    {"LINES PER PAGE", &Settings::lines_per_page, "1 to 120",
     [](double v, const Settings&) { return v >= 1 && v <= 120; }},
};
constexpr std::size_t fixed_key_count = std::size(fixed_keys);

// The last line that set each numeric key: its number and its value as
// written.
struct FixedLine {
    int number = 0;
    std::string value;
};
using FixedLines = std::array<FixedLine, fixed_key_count>;

// The display's words, each a line of its own: the setting it sets, and
// the setup screen's answer that shows it and that has it written. In the
// order the writer writes them.
struct DisplayWord {
    std::string_view word;
    bool Settings::*flag;
    bool value;
    std::string Settings::*choice;
    std::string_view answer;
};
constexpr DisplayWord display_words[] = {
    {"SOUND OFF", &Settings::sound, false, &Settings::sound_choice, "N"},
    {"MONO", &Settings::mono, true, &Settings::mono_choice, "M"},
    {"SLOW", &Settings::slow, true, &Settings::display_choice, "S"},
    {"SNOW", &Settings::snow, true, &Settings::snow_choice, "Y"},
};

// More than any real profile holds: a longer file is read up to here.
constexpr std::uint64_t profile_byte_limit = 64 * 1024;

// Keys that carry their separating blank, so a key with no value after it
// does not match.
constexpr std::string_view data_drive_key = "DATA DRIVE ";
constexpr std::string_view default_font_key = "DEFAULT FONT ";
constexpr std::string_view double_strike_key = "DOUBLE STRIKE";
constexpr std::string_view printer_init_key = "PRINTER INIT";
constexpr std::string_view printer_term_key = "PRINTER TERM";
// The printer's pins, 9 or 24; written only for 24, so that the profile of
// a 9-pin printer reads as it always has.
constexpr std::string_view printer_pins_key = "PRINTER PINS";

}  // namespace

void close_profile() {
    if (startup_state.profile_reader.fd >= 0) close_text(startup_state.profile_reader);
    startup_state.profile_reader = TextReader{};
    if (startup_state.profile_writer.fd >= 0) {
        OutputFile f = startup_state.profile_writer;
        startup_state.profile_writer = OutputFile{};
        close_output(f);
    }
}

namespace {

bool blank(std::string_view t) { return t.find_first_not_of(' ') == std::string_view::npos; }

bool starts_with_key(const std::string& key_text, std::string_view key) {
    return key_text.compare(0, key.size(), key) == 0;
}

// The trimmed value after a key that the key text begins with, or nothing.
std::optional<std::string> value_after(const std::string& key_text, std::string_view key) {
    if (!starts_with_key(key_text, key)) return std::nullopt;
    return trim_blanks(std::string_view(key_text).substr(key.size()));
}

// Digits with at most one decimal point among them: what a numeric field
// of the forms can hold.
bool plain_number(std::string_view text) {
    const std::string t = trim_blanks(text);
    const auto digits = std::count_if(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(t.begin(), t.end(), '.');
    return digits > 0 && points <= 1 && static_cast<std::size_t>(digits + points) == t.size();
}

// Applies one line, line `number` of the file. Every key is tested; a line
// may match none.
void apply_profile_line(std::string_view raw, int number, FixedLines& fixed_lines) {
    Settings& s = settings;
    const std::string line = trim_blanks(raw);  // in its own letter case
    const std::string key_text = upper_case(line);

    for (const ColourKey& k : colour_keys)
        if (auto v = value_after(key_text, k.key))
            if (auto attribute = read_colour_text(*v)) s.colours.*k.field = *attribute;
    for (std::size_t i = 0; i < fixed_key_count; ++i)
        if (auto v = value_after(key_text, fixed_keys[i].key)) {
            store_fixed(s.*fixed_keys[i].field, *v);
            fixed_lines[i] = {number, trim_blanks(std::string_view(line).substr(std::string_view(fixed_keys[i].key).size()))};
        }
    // A folder keeps the letter case in which it was written: on a
    // case-sensitive file system another case is another folder.
    if (starts_with_key(key_text, data_drive_key)) {
        s.data_drive = trim_blanks(std::string_view(line).substr(data_drive_key.size()));
        s.data_directory = s.data_drive;
    }
    if (auto v = value_after(key_text, default_font_key)) s.default_font = *v;
    for (const DisplayWord& w : display_words) {
        if (key_text != w.word) continue;
        s.*w.flag = w.value;
        s.*w.choice = w.answer;
    }
    if (starts_with_key(key_text, double_strike_key)) s.double_strike = "Y";
    // Printer strings keep the letter case in which they were written.
    if (starts_with_key(key_text, printer_init_key))
        s.printer_init = trim_blanks(std::string_view(line).substr(printer_init_key.size()));
    if (starts_with_key(key_text, printer_term_key))
        s.printer_term = trim_blanks(std::string_view(line).substr(printer_term_key.size()));
    if (auto v = value_after(key_text, printer_pins_key))
        if (const auto kind = printer_kind_named(*v)) {
            s.printer_kind = *kind;
            s.pins_choice = pins_answer(*kind);
        }
}

// A numeric value the forms could not hold (a paper width of -3, a
// magnification of 9, a word) is refused: the setting keeps what it held
// before the profile was read, and the refusal is noted for the user,
// naming the profile, the line and the value. Values are checked once the
// whole file is read, so that the top margin is measured against the
// paper width the profile leaves.
void refuse_values_out_of_range(const Settings& before, const FixedLines& fixed_lines) {
    for (std::size_t i = 0; i < fixed_key_count; ++i) {
        const FixedKey& k = fixed_keys[i];
        const FixedLine& at = fixed_lines[i];
        if (at.number == 0) continue;
        std::string& field = settings.*k.field;
        if (plain_number(field) && k.accepted(numeric_value(field), settings)) continue;
        field = before.*k.field;
        startup_state.profile_notes.push_back(std::string(profile_name) + ", line " + std::to_string(at.number) +
                                              ": " + k.key + " " + harmless_text(at.value) +
                                              " is refused (it is " + k.range + "); it stays " +
                                              trim_blanks(field) + ".");
    }
}

// Applies every line of the open profile, then closes it.
// A line too long for the reader is named with its number, as a line of
// the profile, not of the print file.
void apply_profile_lines() {
    const Settings before = settings;
    FixedLines fixed_lines;
    std::string line;
    int number = 0;
    try {
        while (read_line(startup_state.profile_reader, line)) {
            ++number;
            apply_profile_line(line, number, fixed_lines);
        }
    } catch (const ProgramError& e) {
        if (e.code != 14) throw;
        throw ProgramError(14, profile_line_location(number + 1));
    }
    close_profile();
    refuse_values_out_of_range(before, fixed_lines);
}

void write_line(std::string line) {
    line += "\r\n";
    write_output(startup_state.profile_writer, line);
}

}  // namespace

void read_profile() {
    register_file_closer(close_profile);  // kept once, however often
    close_profile();
    startup_state.profile_notes.clear();
    const std::string path = resolve_path(profile_name);
    try {
        if (is_folder(path)) return;  // not a file: nothing to read
        if (const int err = open_text(startup_state.profile_reader, path, profile_byte_limit)) {
            // None: nothing to read. Reading never writes; only the setup
            // screen's save makes the file, so printing leaves no empty
            // profile behind in every folder it visits. A FIFO or a device
            // is no profile: it reads as empty rather than waiting or
            // reading for ever.
            if (err == ENOENT || err == not_a_regular_file || err == EISDIR) return;
            throw_errno(err);
        }
        apply_profile_lines();
    } catch (...) {
        close_profile();
        throw;
    }
}

void read_profile_content(std::string_view content) {
    register_file_closer(close_profile);  // kept once, however often
    close_profile();
    startup_state.profile_notes.clear();
    try {
        text_from_bytes(startup_state.profile_reader, content);
        apply_profile_lines();
    } catch (...) {
        close_profile();
        throw;
    }
}

void write_profile(const std::array<std::uint8_t, 6>& colours) {
    register_file_closer(close_profile);  // kept once, however often
    close_profile();
    const Settings& s = settings;
    try {
        startup_state.profile_writer = create_output(resolve_path(profile_name));
        if (!blank(s.data_drive)) write_line(std::string(data_drive_key) + "  " + s.data_drive);
        if (!blank(s.printer_init)) write_line(std::string(printer_init_key) + " " + s.printer_init);
        if (!blank(s.printer_term)) write_line(std::string(printer_term_key) + " " + s.printer_term);
        for (const DisplayWord& w : display_words)
            if (s.*w.choice == w.answer) write_line(std::string(w.word));
        if (!s.mono) {
            for (std::size_t i = 0; i < colours.size(); ++i) {
                std::string key = colour_keys[i].key;
                key.resize(colour_key_width, ' ');
                write_line(key + colour_text(colours[i]));
            }
        }
        for (const FixedKey& k : fixed_keys) write_line(std::string(k.key) + " " + s.*k.field);
        write_line(std::string(default_font_key) + s.default_font);
        if (s.double_strike == "Y") write_line(std::string(double_strike_key));
        if (printer_kind_named(s.pins_choice) == Settings::PrinterKind::twenty_four_pin)
            write_line(std::string(printer_pins_key) + " 24");
        close_profile();
    } catch (...) {
        close_profile();
        throw;
    }
}

}  // namespace tv
