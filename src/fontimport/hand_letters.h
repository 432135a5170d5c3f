// Letters drawn by hand for an imported font, kept as text beside it and
// applied after the import, so that a font that needs them still rebuilds
// exactly from its source with one command.
//
// The file: lines starting with "#" and blank lines are ignored. Each
// letter is a line holding its code (33 to 254), optionally followed by a
// blank and any label, then one line for each row of the letter, top row
// first, each exactly as many characters as the letter has columns
// (capital width plus spacing): "#" a dot, "." none.
#pragma once

#include <map>
#include <string>

#include "fontimport/resampling.h"

namespace tvfont {

// Throws ImportError naming the line when the text does not follow the
// form or a letter's size differs from `dims`.
std::map<int, Grid> parse_hand_letters(const std::string& text, const FontDims& dims);

// Reads and parses the file; ImportError when it cannot be read.
std::map<int, Grid> read_hand_letters(const std::string& path, const FontDims& dims);

}  // namespace tvfont
