#include "startup/title_art.h"

#include <string>
#include <string_view>

#include "terminal/screen.h"

namespace tv {

namespace {

// Letters 3 dots wide and 5 high, a row of the letter a string of "#" and
// blanks.
struct Letter {
    char name;
    const char* rows[5];
};
constexpr Letter letters[] = {
    {'T', {"###", " # ", " # ", " # ", " # "}}, {'O', {"###", "# #", "# #", "# #", "###"}},
    {'R', {"## ", "# #", "## ", "# #", "# #"}}, {'-', {"   ", "   ", "###", "   ", "   "}},
    {'V', {"# #", "# #", "# #", "# #", " # "}}, {'E', {"###", "#  ", "## ", "#  ", "###"}},
    {'L', {"#  ", "#  ", "#  ", "#  ", "###"}},
};
constexpr std::string_view name = "TOR-VEL";

const Letter& letter(char c) {
    for (const Letter& l : letters)
        if (l.name == c) return l;
    return letters[3];
}

constexpr unsigned char full_block = 219;
constexpr unsigned char upper_half = 223;
constexpr unsigned char lower_half = 220;

}  // namespace

void draw_banner_name(int col, unsigned char attr) {
    // Each dot is two cells wide, so the letters look square.
    for (int row = 0; row < 5; ++row) {
        std::string line;
        for (char c : name) {
            for (char dot : std::string_view(letter(c).rows[row])) line.append(2, dot == '#' ? full_block : ' ');
            line.append(2, ' ');
        }
        set_output_position(3 + row, col);
        write_text(line, attr);
    }
    set_output_position(3, col + static_cast<int>(name.size()) * 8 - 1);
    write_text("tm", attr);
}

void draw_sideways_name(unsigned char attr) {
    // Turned clockwise, a letter's columns become rows of dots from the
    // top and its rows run from right to left; two dot rows share a cell
    // (half blocks), a dot is two cells wide. Each letter takes 3 dot rows
    // and a blank one: 2 cells.
    constexpr int first_row = 9;
    constexpr int left = 63;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const Letter& l = letter(name[i]);
        for (int cell_row = 0; cell_row < 2; ++cell_row) {
            std::string line;
            for (int r = 4; r >= 0; --r) {
                const int top_dot = cell_row * 2, bottom_dot = top_dot + 1;
                const bool top = l.rows[r][top_dot] == '#';
                const bool bottom = bottom_dot < 3 && l.rows[r][bottom_dot] == '#';
                const unsigned char ch = top && bottom ? full_block : top ? upper_half : bottom ? lower_half : ' ';
                line.append(2, static_cast<char>(ch));
            }
            set_output_position(first_row + static_cast<int>(i) * 2 + cell_row, left);
            write_text(line, attr);
        }
    }
}

}  // namespace tv
