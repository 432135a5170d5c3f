// The picture of the paper in the printer on the margins screen, the
// blinking markers that show which distance a field sets, and the advice
// that stands in the picture's place while the lines per page are edited.
#pragma once

#include <string_view>

namespace tv {

// A marker: its cells from (row, col), running down or across.
struct Marker {
    int row;
    int col;
    bool down;
    std::string_view cells;  // code page 437
};

// The paper's top edge, the tractor strip and two lines of text turned
// sideways, rows 12 to 24, in the background colour.
void draw_page_picture();

// Saves the cells under the marker (the one saved area), then draws it
// blinking in the background colour.
void show_marker(const Marker& marker);

// Takes the picture away and shows, in a box, how to fit more lines.
void draw_lines_advice(int maximum);
// Blanks the advice and draws the picture again.
void put_picture_back();

}  // namespace tv
