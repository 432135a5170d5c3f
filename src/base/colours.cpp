/*
 * Converts between a colour attribute byte and its "Fg on Bg" text through the one table of
 * sixteen names. Reading accepts only upper-cased text and backgrounds 0 to 7.
 */
#include "base/colours.h"

#include "base/text.h"

namespace tv {

const char* const colour_names[16] = {"Black",  "Blue",       "Green",  "Cyan",    "Red",      "Magenta",
                                      "Brown",  "White",      "Gray",   "Lt Blue", "Lt Green", "Lt Cyan",
                                      "Lt Red", "Lt Magenta", "Yellow", "Lt White"};

std::string colour_text(std::uint8_t attribute) {
    // The low four bits pick the foreground and the next four the background: 0x4E gives "Yellow
    // on Red", and 0xCE gives "Yellow on Lt Red".
    return std::string(colour_names[attribute % 16]) + " on " + colour_names[(attribute / 16) % 16];
}

std::optional<std::uint8_t> read_colour_text(std::string_view upper_text) {
    // The separator is matched as " ON " in capitals, so the text must already be upper case.
    const auto on = upper_text.find(" ON ");
    if (on == std::string_view::npos) return std::nullopt;
    const std::string fg_name = trim_blanks(upper_text.substr(0, on));
    const std::string bg_name = trim_blanks(upper_text.substr(on + 4));
    int fg = -1, bg = -1;
    for (int i = 0; i < 16; ++i)
        if (fg < 0 && upper_case(colour_names[i]) == fg_name) fg = i;
    // Only the first eight names count as backgrounds, so "WHITE ON GRAY" gives nothing.
    for (int i = 0; i < 8; ++i)
        if (bg < 0 && upper_case(colour_names[i]) == bg_name) bg = i;
    if (fg < 0 || bg < 0) return std::nullopt;
    // "YELLOW ON RED" gives 4 * 16 + 14 = 0x4E.
    return static_cast<std::uint8_t>(bg * 16 + fg);
}

}  // namespace tv
