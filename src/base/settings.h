// The one settings record: everything the user can set, filled at start-up
// from the defaults, the profile file and the command line.
//
// Print-job settings are held as text, right-justified in a fixed width,
// exactly as they appear on the forms and in the profile; they become
// numbers only where they are used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/colours.h"

namespace tv {

struct Settings {
    // Print-job settings. `default_font` is free length; the others keep
    // the width of their default text (see store_fixed).
    std::string default_font;
    std::string start_page;            // width 2
    std::string double_strike;         // width 1, "Y" or "N"
    std::string paper_width;           // width 4, inches
    std::string paper_height;          // width 4, inches; 0 = pages end by form feed
    std::string width_magnification;   // width 1
    std::string height_magnification;  // width 1
    std::string left_margin;           // width 4, inches
    std::string top_margin;            // width 4, inches
    std::string between_letters;       // width 1, 72nds of an inch
    std::string between_lines;         // width 1, 120ths of an inch
    std::string lines_per_page;        // width 3

    // The printer's head: 9 pins (Epson FX and its kin, the default) or 24
    // (LQ and ESC/P2 printers), which read the same bytes as other
    // distances. The stream is written for the kind chosen.
    enum class PrinterKind { nine_pin, twenty_four_pin };
    PrinterKind printer_kind = PrinterKind::nine_pin;

    // Display flags. The screen does not read them: whoever changes them
    // hands them on with set_display_flags (terminal/screen.h).
    bool mono = false;
    bool slow = false;
    bool snow = false;
    bool sound = true;
    bool ega_mono = false;

    // Answers shown on the setup screen; empty until the profile or that
    // screen fills them. The profile is written from these, not the flags.
    std::string mono_choice;
    std::string display_choice;
    std::string snow_choice;
    std::string sound_choice;
    // "9" or "24": the printer's pins as the setup screen shows them; the
    // profile is written from it, the command line sets only the kind.
    std::string pins_choice;

    // Paths and printer strings (free length).
    std::string data_drive;
    std::string data_directory;
    std::string printer_init;
    std::string printer_term;

    // The colours the screens are drawn in, role by role.
    ColourRoles colours;

    // Run options from the command line.
    std::string print_file;
    bool strip_high_bit = false;
    bool go_mode = false;
    // How the print file's bytes become letters: UTF-8 when its start reads
    // as UTF-8 (automatic), or as forced by "/UTF8" or "/CP437".
    enum class TextEncoding { automatic, utf8, cp437 };
    TextEncoding text_encoding = TextEncoding::automatic;
    // A tab moves to the next multiple of this many columns; 0 prints it
    // as one empty cell.
    int tab_distance = 8;  // 0 to max_tab_distance

    bool operator==(const Settings&) const = default;
};

// The widest tab stops a print file can ask for.
constexpr int max_tab_distance = 80;

extern Settings settings;

// The profile's name (startup/profile.h); it is found in the current folder
// without regard to letter case.
inline constexpr const char* profile_name = "TORVEL.PRO";

// Sets default_font, the eleven fixed-width print-job settings, the
// printer's kind and the four display flags of `s` to their defaults;
// touches nothing else.
void apply_defaults(Settings& s = settings);

// Gives every colour role a value: all six the mono set when `mono`,
// otherwise each role that is 0 its colour default.
void apply_colour_defaults();

// The printer kind an answer names: "9" or "24" (blanks around it
// ignored); nothing for any other text.
std::optional<Settings::PrinterKind> printer_kind_named(std::string_view pins);
// The answer that names a kind: "9" or "24".
const char* pins_answer(Settings::PrinterKind kind);

// The largest number of lines that fit across the paper (1..120), from the
// settings and the rows per letter H of the font.
int lines_per_page_maximum(int letter_rows);

// What the corrections before a job need of the open font.
struct FontMeasure {
    int cells = 0;    // dot columns of a letter
    int rows = 0;     // dot rows of a letter
    int spacing = 0;  // the font's own space between letters
};

// Checks and completes the settings before a job, for the open font:
// magnifications into 1..5, a top margin that leaves no room set to 0, at
// most as many lines per page as fit. The corrections stay.
void correct_settings(const FontMeasure& font);

}  // namespace tv
