// Small operations on the program's texts: blanks, letter case, the
// fixed-width fields of the settings, and text from outside made harmless
// to show.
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

// Text from outside the program (what a print command wrote, a file name, a
// profile value), in UTF-8, made harmless to write to a terminal or a log:
// every control character (C0 with tab and line ends, DEL, and the C1
// controls U+0080 to U+009F) and every byte that begins no valid UTF-8
// sequence becomes '?', so no escape sequence reaches the terminal and the
// text stays on its line. Valid UTF-8 characters stay as they are.
std::string harmless_text(std::string_view text);

}  // namespace tv
