// Where a font named by the settings is found.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// Finds a font file: in the current folder first (without regard to letter
// case), then in the fonts folder (TORVEL_FONTS when set, else the folder
// the fonts were installed to). The path found; when found nowhere, the
// name as resolved in the current folder.
std::string find_font_file(std::string_view file_name);

}  // namespace tv
