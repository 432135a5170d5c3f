// Small operations on the program's texts: blanks, letter case, and the
// fixed-width fields of the settings.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// The text without its leading and trailing blanks.
std::string trim_blanks(std::string_view text);
// The text with a-z turned into capitals (and nothing else changed).
std::string upper_case(std::string_view text);

// Stores `value` into a fixed-width setting: padded with blanks on the
// left when shorter, cut to its leftmost characters when longer. The width
// is the current length of `field`.
void store_fixed(std::string& field, std::string_view value);

}  // namespace tv
