// The sixteen colours by name, as the setup screen and the profile show
// and store them, and the six roles every screen is drawn in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The colour of each role, background * 16 + foreground; 0 means not set.
struct ColourRoles {
    std::uint8_t background = 0;
    std::uint8_t menu = 0;
    std::uint8_t message = 0;
    std::uint8_t cursor = 0;
    std::uint8_t heading = 0;
    std::uint8_t shadow = 0;

    bool operator==(const ColourRoles&) const = default;
};

// Colour names indexed by colour number, as stored ("Black" .. "Lt White").
extern const char* const colour_names[16];

// "White on Blue" for 0x17.
std::string colour_text(std::uint8_t attribute);

// Reads an upper-cased colour text; the attribute, or nothing when the
// text is not recognised (foreground 0-15, background 0-7).
std::optional<std::uint8_t> read_colour_text(std::string_view upper_text);

}  // namespace tv
