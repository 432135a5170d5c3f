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

    // Display flags.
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

    // Paths and printer strings (free length).
    std::string data_drive;
    std::string data_directory;
    std::string printer_init;
    std::string printer_term;

    // Colour roles: background * 16 + foreground; 0 means not set.
    std::uint8_t background_color = 0;
    std::uint8_t menu_color = 0;
    std::uint8_t message_color = 0;
    std::uint8_t cursor_color = 0;
    std::uint8_t heading_color = 0;
    std::uint8_t shadow_color = 0;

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
    int tab_distance = 8;

    bool operator==(const Settings&) const = default;
};

extern Settings settings;

// The command tail: arguments after the program name, leading blanks
// removed, a-z upper-cased. Set once by main.
extern std::string command_tail;
// The print file's name as typed on the command line (its own letter case
// and separators, blanks kept); empty when none was typed. Set once by
// main.
extern std::string command_file_typed;

// Sets default_font, the eleven fixed-width print-job settings and the
// four display flags to their defaults; touches nothing else.
void apply_defaults();

// Stores `value` into a fixed-width setting: padded with blanks on the
// left when shorter, cut to its leftmost characters when longer. The width
// is the current length of `field`.
void store_fixed(std::string& field, std::string_view value);

// Leading decimal number of a text (blanks skipped, optional sign, digits
// and a decimal point); 0 when there is none.
double numeric_value(std::string_view text);

// The text without its leading and trailing blanks.
std::string trim_blanks(std::string_view text);
// The text with a-z turned into capitals (and nothing else changed).
std::string upper_case(std::string_view text);

// Rounds to the nearest integer, a half going to the even neighbour.
long round_even(double value);

// The shortest decimal text of a number: no leading blank, no leading zero
// before a decimal point (0.5 -> ".5", 2 -> "2", -1 -> "-1").
std::string shortest_decimal(double value);

// Colour names indexed by colour number, as stored ("Black" .. "Lt White").
extern const char* const colour_names[16];

// "White on Blue" for 0x17.
std::string colour_text(std::uint8_t attribute);

// Reads an upper-cased colour text; the attribute, or nothing when the
// text is not recognised (foreground 0-15, background 0-7).
std::optional<std::uint8_t> read_colour_text(std::string_view upper_text);

// Gives every colour role a value: all six the mono set when `mono`,
// otherwise each role that is 0 its colour default.
void apply_colour_defaults();

}  // namespace tv
