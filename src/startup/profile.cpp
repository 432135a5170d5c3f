#include "startup/profile.h"
#include "startup/startup_state.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "base/colours.h"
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
    std::uint8_t Settings::*field;
};
constexpr ColourKey colour_keys[] = {
    {"BACKGROUND COLOR", &Settings::background_color}, {"MENU COLOR", &Settings::menu_color},
    {"MESSAGE COLOR", &Settings::message_color},       {"CURSOR COLOR", &Settings::cursor_color},
    {"HEADING COLOR", &Settings::heading_color},       {"SHADOW COLOR", &Settings::shadow_color},
};
// Colour keys are written padded to this width, so values line up.
constexpr std::size_t colour_key_width = 17;

struct FixedKey {
    const char* key;
    std::string Settings::*field;
};
constexpr FixedKey fixed_keys[] = {
    {"PAPER WIDTH", &Settings::paper_width},
    {"PAPER HEIGHT", &Settings::paper_height},
    {"WIDTH MAGNIFICATION", &Settings::width_magnification},
    {"HEIGHT MAGNIFICATION", &Settings::height_magnification},
    {"LEFT MARGIN", &Settings::left_margin},
    {"TOP MARGIN", &Settings::top_margin},
    {"BETWEEN LETTERS", &Settings::between_letters},
    {"BETWEEN LINES", &Settings::between_lines},
    {"LINES PER PAGE", &Settings::lines_per_page},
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

// Applies one line. Every key is tested; a line may match none.
void apply_profile_line(std::string_view raw) {
    Settings& s = settings;
    const std::string line = trim_blanks(raw);  // in its own letter case
    const std::string key_text = upper_case(line);

    for (const ColourKey& k : colour_keys)
        if (auto v = value_after(key_text, k.key))
            if (auto attribute = read_colour_text(*v)) s.*k.field = *attribute;
    for (const FixedKey& k : fixed_keys)
        if (auto v = value_after(key_text, k.key)) store_fixed(s.*k.field, *v);
    // A folder keeps the letter case in which it was written: on a
    // case-sensitive file system another case is another folder.
    if (starts_with_key(key_text, data_drive_key)) {
        s.data_drive = trim_blanks(std::string_view(line).substr(data_drive_key.size()));
        s.data_directory = s.data_drive;
    }
    if (auto v = value_after(key_text, default_font_key)) s.default_font = *v;
    if (key_text == "MONO") {
        s.mono = true;
        s.mono_choice = "M";
    }
    if (key_text == "SLOW") {
        s.slow = true;
        s.display_choice = "S";
    }
    if (key_text == "SNOW") {
        s.snow = true;
        s.snow_choice = "Y";
    }
    if (key_text == "SOUND OFF") {
        s.sound = false;
        s.sound_choice = "N";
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

// Applies every line of the open profile, then closes it.
// A line too long for the reader is named with its number, as a line of
// the profile, not of the print file.
void apply_profile_lines() {
    std::string line;
    int number = 0;
    try {
        while (read_line(startup_state.profile_reader, line)) {
            ++number;
            apply_profile_line(line);
        }
    } catch (const ProgramError& e) {
        if (e.code != 14) throw;
        throw ProgramError(14, profile_line_location(number + 1));
    }
    close_profile();
}

void write_line(std::string line) {
    line += "\r\n";
    write_output(startup_state.profile_writer, line);
}

}  // namespace

void read_profile() {
    register_file_closer(close_profile);  // kept once, however often
    close_profile();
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
        if (s.sound_choice == "N") write_line("SOUND OFF");
        if (s.mono_choice == "M") write_line("MONO");
        if (s.display_choice == "S") write_line("SLOW");
        if (s.snow_choice == "Y") write_line("SNOW");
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
