// The sample print of the grid editor: a page that uses every letter of
// the font, written to EXAMPLE.$$$ in the current folder and printed
// through the ordinary print run with its ready prompt.
#pragma once

#include <string>
#include <vector>

namespace tv {

// Prints the sample of the font (rows per letter `rows`, letters up to
// `highest_code`); the sample file is deleted afterwards, however the
// print ends.
void sample_print(int rows, int highest_code);

// The lines of the sample file, without their line ends.
std::vector<std::string> sample_lines(int highest_code);
// The top margin that centres the sample's lines across the paper:
// (960 - (rows + 2) x lines) / 240 inches as a blank and up to 7
// significant digits (" 3.079167", " .5"), "  0" when negative.
std::string sample_top_margin(int rows, int line_count);

}  // namespace tv
