// Boxes, message windows, colour-role writers and the one saved area.
// Colour screens draw solid blocks with a drop shadow of block characters;
// monochrome screens draw a double-line frame on boxes and a single-line
// frame in place of the message window's shadow.
#include "ui/windows.h"
#include "ui/ui_state.h"

#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace tv {

namespace {

// Code page 437 box and block characters.
constexpr char double_top_left = '\xC9';
constexpr char double_top_right = '\xBB';
constexpr char double_bottom_left = '\xC8';
constexpr char double_bottom_right = '\xBC';
constexpr char double_horizontal = '\xCD';
constexpr char double_vertical = '\xBA';
constexpr char single_horizontal = '\xC4';
constexpr char single_vertical = '\xB3';
constexpr char single_top_right = '\xBF';
constexpr char single_bottom_left = '\xC0';
constexpr char single_bottom_right = '\xD9';
constexpr char lower_half_block = '\xDC';
constexpr char upper_half_block = '\xDF';
constexpr char full_block = '\xDB';

// A count of zero or less gives an empty string, so narrow boxes build no negative-length runs.
std::string repeat(char ch, int count) { return std::string(count > 0 ? count : 0, ch); }

}  // namespace

void write_background(std::string_view text) { write_text(text, ui_state.colours.background); }
void write_message(std::string_view text) { write_text(text, ui_state.colours.message); }
void write_menu(std::string_view text) { write_text(text, ui_state.colours.menu); }
void write_cursor(std::string_view text) { write_text(text, ui_state.colours.cursor); }
void write_heading(std::string_view text) { write_text(text, ui_state.colours.heading); }

void write_at(int row, int col, std::string_view text, std::uint8_t attr) {
    set_output_position(row, col);
    write_text(text, attr);
}

void clear_screen(std::uint8_t attr) {
    // One run of blanks from the top left, as long as the screen has cells; the border takes the
    // high nibble, e.g. 0x1F gives 1.
    write_at(1, 1, repeat(' ', screen_rows * screen_cols), attr);
    set_border(attr / 16);
}

namespace {

// A box with the frame and shadow of a monochrome or a colour screen.
void draw_box_looking(bool mono, int top, int left, int width, int height, std::uint8_t attr,
                      std::uint8_t shadow_attr) {
    std::uint8_t shadow = shadow_attr != 0 ? shadow_attr : ui_state.colours.shadow;
    // A message-coloured box is never framed, even in monochrome.
    bool framed = mono && attr != ui_state.colours.message;
    for (int r = 1; r <= height; ++r) {
        std::string line;
        if (!framed) {
            line = repeat(' ', width);
        } else if (r == height) {
            // The bottom row is tested before the top, so a box one row high gets the bottom
            // frame.
            line = double_bottom_left + repeat(double_horizontal, width - 2) + double_bottom_right;
        } else if (r == 1) {
            line = double_top_left + repeat(double_horizontal, width - 2) + double_top_right;
        } else {
            line = double_vertical + repeat(' ', width - 2) + double_vertical;
        }
        write_at(top + r - 1, left, line, attr);
    }
    // Monochrome boxes get no shadow.
    if (mono) return;
    // The shadow spans width+1 columns by height+1 rows. For top 5, left 10, width 4, height 3, it
    // fills column 14 on rows 5..8 and row 8 on columns 11..14.
    write_at(top, left + width, std::string(1, lower_half_block), shadow);
    for (int row = top + 1; row <= top + height; ++row) write_at(row, left + width, std::string(1, full_block), shadow);
    write_at(top + height, left + 1, repeat(upper_half_block, width), shadow);
}

}  // namespace

void draw_box(int top, int left, int width, int height, std::uint8_t attr, std::uint8_t shadow_attr) {
    draw_box_looking(ui_state.colours.mono, top, left, width, height, attr, shadow_attr);
}

void draw_colour_box(int top, int left, int width, int height, std::uint8_t attr, std::uint8_t shadow_attr) {
    draw_box_looking(false, top, left, width, height, attr, shadow_attr);
}

void show_message(std::string_view text, int row_offset, bool no_save) {
    // A blank pads each side of the text. The saved area starts one column left of the window, is
    // w+3 wide and spans rows v+9..v+15, which covers the monochrome frame and the two-block
    // colour shadow.
    const int w = static_cast<int>(text.size()) + 2;
    const int left = (screen_cols - w) / 2;
    const int v = row_offset;
    const bool mono = ui_state.colours.mono;
    const std::uint8_t message = ui_state.colours.message;
    const std::uint8_t background = ui_state.colours.background;
    const std::uint8_t shadow = ui_state.colours.shadow;

    backend().note(text);
    hide_cursor();
    // With no_save, whatever area was saved earlier stays the one a restore puts back.
    if (!no_save) save_area(left - 1, v + 9, w + 3, 7);

    if (mono) {
        for (int row = v + 9; row <= v + 15; ++row) write_at(row, left - 1, " ", background);
        write_at(v + 9, left, repeat(' ', w + 1), background);
    }

    write_at(v + 10, left, repeat(' ', w), message);
    // In monochrome the frame is offset one column right and one row down from the window, like a
    // shadow. "─┐" ends the top row here, " │" ends each of rows 11..14, and row 15 closes it.
    if (mono) write_text(std::string{single_horizontal, single_top_right}, background);

    auto right_piece = [&] {
        if (mono) write_text(std::string{' ', single_vertical}, background);
        else write_text(repeat(full_block, 2), shadow);
    };
    for (int row = v + 11; row <= v + 14; ++row) {
        // The text sits on the middle row, v+12.
        if (row == v + 12) write_at(row, left, " " + std::string(text) + " ", message);
        else write_at(row, left, repeat(' ', w), message);
        right_piece();
    }

    if (mono)
        write_at(v + 15, left,
                 std::string{' ', single_bottom_left} + repeat(single_horizontal, w - 1) + single_bottom_right,
                 background);
    else write_at(v + 15, left + 2, repeat(full_block, w), shadow);
}

void tell(std::string_view text) {
    show_message(text);
    wait_key();
    // Consumes the area show_message saved, so nothing else may save in between.
    restore_area();
}

void save_area(int left, int top, int width, int height) {
    hide_cursor();
    // Only one area is kept, so this save replaces any earlier one. It is marked held even when
    // empty, and reserve skips a non-positive size.
    ui_state.saved_area = SavedArea{left, top, width, height, {}, true};
    ui_state.saved_area.cells.reserve(width > 0 && height > 0 ? std::size_t(width) * height : 0);
    // Cells are read row by row, left to right, in the same order restore_area writes them back.
    for (int row = top; row < top + height; ++row)
        for (int col = left; col < left + width; ++col) {
            place_cursor(row, col);
            ui_state.saved_area.cells.push_back(read_cell());
        }
}

void restore_area() {
    // Without a held save this does nothing; the reset at the end makes a second restore a no-op
    // too.
    if (!ui_state.saved_area.held) return;
    hide_cursor();
    std::size_t i = 0;
    for (int row = ui_state.saved_area.top; row < ui_state.saved_area.top + ui_state.saved_area.height; ++row)
        for (int col = ui_state.saved_area.left; col < ui_state.saved_area.left + ui_state.saved_area.width; ++col) {
            place_cursor(row, col);
            const Cell& cell = ui_state.saved_area.cells[i++];
            write_cell(cell.ch, cell.attr);
        }
    ui_state.saved_area = SavedArea{};
}

void leave_screen_clean() {
    set_border(0);
    show_cursor();
    // 0x0F is bright white on black; clear_screen sets the border again, to 0x0F/16 = 0.
    clear_screen(0x0F);
    place_cursor(1, 1);
    close_all_files();
}

}  // namespace tv
