/*
 * Draws the grid editor's screen from a DotGrid's placement (top, bottom, left, right) and size
 * (w, h). Each cell is two screen columns wide, so cell (c, r) sits at row top + r - 1 and column
 * left + 2c - 2. All text goes through menu_at, which cuts it at the screen's right edge. The
 * functions keep no state: open_grid_editor calls the frame, help and guide marks once per screen,
 * while the dot, cursor, position and continuous-line functions run on each blink.
 */
#include "fontedit/grid_screen.h"

#include <algorithm>
#include <string>

#include "base/settings.h"
#include "terminal/screen.h"
#include "ui/field_text.h"
#include "ui/windows.h"

namespace tv {

namespace {

// Writes in the menu colour, cut at the screen's right edge: a label
// beside a wide grid ends there rather than running on into the next row.
void menu_at(int row, int col, std::string_view text) {
    // A start beyond the last column draws nothing. Otherwise screen_cols - col + 1 characters
    // reach exactly the last column; with 80 columns and col 75 that is 6.
    if (col > screen_cols) return;
    set_output_position(row, col);
    write_menu(text.substr(0, static_cast<std::size_t>(screen_cols - col + 1)));
}

struct HelpLine {
    int row;
    const char* text;
};

// Row 8 is left free for draw_continuous_line.
const HelpLine help[] = {
    {3, "Use arrow keys to move"},       {4, "around the grid. To draw  "},     {5, "a dot, press the space bar."},
    {6, "To erase a dot, press the"},    {7, "space bar a second time."},       {9, "F:  Forward to next letter"},
    {10, "B:  Back to previous letter"}, {11, "C:  Continuous draw on/off"},    {12, "E:  Continuous erase on/off"},
    {13, "P:  Print a sample of font"},  {14, "L:  load letter over this one"}, {15, "IR: Insert row at cursor"},
    {16, "IC: Insert column at cursor"}, {17, "DR: Delete row at cursor"},      {18, "DC: Delete column at cursor"},
    {20, "Home:  Move to upper left "},  {21, "End:   Move to lower right"},    {22, "Enter: Exit and save letter"},
    {23, "Esc:   Exit and don't save"},
};

// A number right- or left-justified in 2 columns (its first 2
// characters when longer).
std::string two_columns(int value) { return right_justified(std::to_string(value), 2); }
std::string left_in_two(int value) { return left_justified(std::to_string(value), 2); }

std::string repeated(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

void draw_grid_frame(const DotGrid& g) {
    // The top and bottom lines are 2 * w wide to match the two screen columns of each cell.
    const std::string across = repeated("\xCD", 2 * g.w);
    menu_at(g.top - 1, g.left - 1, "\xC9" + across + "\xBB");
    for (int row = g.top; row <= g.bottom; ++row) {
        menu_at(row, g.left - 1, "\xBA");
        menu_at(row, g.right + 1, "\xBA");
    }
    menu_at(g.bottom + 1, g.left - 1, "\xC8" + across + "\xBC");
}

void draw_grid_help() {
    for (const HelpLine& line : help) menu_at(line.row, 1, line.text);
}

void draw_guide_marks(const DotGrid& g, const FontDims& d) {
    // room is the space to the right of the grid and picks one of three layouts. At 16 or less
    // only short rules are drawn. Up to 26 the rules shrink to room - 14, so a room of 20 gives 6.
    // Past 26 they are 12 wide, and the numbers at right + 32 appear only past 30.
    const int room = 78 - g.right;
    const int col = g.right + 3;
    // The descender rows lie above the bottom, so base is the base line's row and x_height lies
    // lower_height rows above it.
    const int base = g.bottom - d.descender;
    const int x_height = base - d.lower_height;
    // This is the last screen column of cell cap_width, where the spacing mark starts.
    const int between_col = g.left + 2 * d.cap_width - 1;
    const std::string spacing_run = repeated("\xC4", 2 * d.spacing);
    if (room <= 16) {
        for (int row : {g.bottom, base, x_height, g.top - 1}) menu_at(row, col, "____");
        menu_at(g.bottom + 2, between_col, "\xC0" + spacing_run + "\xC1" + repeated("\xC4", 5));
        return;
    }
    const std::string u(static_cast<std::size_t>(room <= 26 ? room - 14 : 12), '_');
    const int after_u = col + static_cast<int>(u.size());
    menu_at(g.bottom, col, u + "\xDB\xDB  Descenders");
    menu_at(base, col, u + "\xDB\xDB  Base line");
    menu_at(x_height, col, u);
    menu_at(x_height + 1, after_u, "\xDB\xDB  x height");
    menu_at(g.top - 1, col, u);
    menu_at(g.top, after_u, "\xDB\xDB  Caps Height");
    menu_at(g.bottom + 2, between_col,
            "\xC0" + spacing_run + "\xC1" + repeated("\xC4", static_cast<int>(u.size()) + 3) + "  Between");
    if (room <= 30) return;
    const int numbers = g.right + 32;
    // The descender is shown negative because it lies below the base line, which counts as 0.
    menu_at(g.bottom, numbers, two_columns(-d.descender));
    menu_at(base, numbers, two_columns(0));
    menu_at(x_height + 1, numbers, two_columns(d.lower_height));
    menu_at(g.top, numbers, two_columns(d.cap_height));
    menu_at(g.bottom + 2, numbers, two_columns(d.spacing));
}

void draw_dot(DotGrid& g, int c, int r) {
    menu_at(g.top + r - 1, g.left + 2 * c - 2, dot(g, c, r) ? "\xDB\xDB" : "  ");
}

void draw_all_dots(DotGrid& g) {
    for (int r = 1; r <= g.h; ++r)
        for (int c = 1; c <= g.w; ++c) draw_dot(g, c, r);
}

void draw_cursor_shade(const DotGrid& g) { menu_at(g.top + g.r - 1, g.left + 2 * g.c - 2, "\xB1\xB1"); }

void draw_letter_and_position(const DotGrid& g, int code) {
    // A grid of 21 or 22 rows leaves no row above its frame.
    const int letter_row = g.top - 2 >= 1 ? g.top - 2 : g.top - 1;
    // Column left + w - 1 is near the middle of the 2w columns. With left 10 and w 8 the grid
    // spans 10 to 25 and the letter goes at 17.
    menu_at(letter_row, g.left + g.w - 1, std::string(1, static_cast<char>(code)));
    // The row is clamped at 25 so a tall grid still shows the cursor's position.
    const int row = std::min(g.bottom + 3, 25);
    menu_at(row, g.left + 2, left_in_two(g.c));
    menu_at(row, g.right - 3, left_in_two(g.r));
}

void draw_continuous_line(bool draw_on, bool erase_on, bool lit) {
    set_output_position(8, 1);
    if (!draw_on && !erase_on) {
        // Both messages are 24 characters long, so 24 blanks erase either one.
        write_menu(std::string(24, ' '));
        return;
    }
    const char* text = draw_on ? "CONTINUOUS DRAWING IS ON" : "CONTINUOUS ERASING IS ON";
    write_text(text, lit ? settings.colours.message : settings.colours.menu);
}

}  // namespace tv
