// The block-letter art of the title screen: the program's name in large
// letters across the banner and turned sideways in the panel below it.
#pragma once

namespace tv {

// Draws the name in block letters on rows 3 to 7 from `col` onward in
// `attr`, with a small trade-mark sign after it.
void draw_banner_name(int col, unsigned char attr);

// Draws the name turned a quarter turn clockwise, reading downward, in
// the panel at columns 61 to 75, rows 8 to 24.
void draw_sideways_name(unsigned char attr);

}  // namespace tv
