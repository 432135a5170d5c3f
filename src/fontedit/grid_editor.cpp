/*
 * Runs the dot editor for one letter. grid_editor builds the screen, reads the letter at
 * font_editor.editing.letter_index into font_editor.grid, then runs edit_loop, which alternates
 * blink_pass (drawing the cursor and waiting up to blink_ms for a key) with a lookup in the
 * grid_keys table. Each action returns an After value that decides whether the loop goes on, ends
 * the editor, or rebuilds the screen first. Enter, F and B save through save_grid_letter, and a
 * refused save keeps the user on the current letter. All state is shared through font_editor.grid
 * (1-based cursor c and r, size w and h, dots, blink) and font_editor.editing.
 */
#include "fontedit/grid_editor.h"

#include <string>

#include "base/settings.h"
#include "files/files.h"
#include "fontedit/dot_grid.h"
#include "fontedit/font_editing.h"
#include "fontedit/font_editor_state.h"
#include "fontedit/grid_screen.h"
#include "fontedit/load_letter.h"
#include "fontedit/sample_print.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "terminal/timed_key.h"
#include "ui/windows.h"

namespace tv {

namespace {

// The cursor blinks, and the continuous-mode line flashes, with this
// half-period.
constexpr int blink_ms = 200;

// stay keeps edit_loop running, leave makes grid_editor return, and reopen makes grid_editor
// rebuild the screen and reread the letter before looping again.
enum class After { stay, leave, reopen };

int current_code() { return letter_code(font_editor.editing.letter_index); }

// Reads the letter of the letter index into a clear grid, drawing each dot.
void read_grid_letter() {
    close_all_files();
    font_editor.editing.highest_code = font_highest_code();
    // The stored dots replace the whole grid, and then every cell is redrawn.
    font_editor.grid.dots = load_letter_dots(current_code());
    draw_all_dots(font_editor.grid);
}

// set_up_grid must run before the frame, help and guide marks, since they are all placed from the
// grid's top, bottom, left and right.
void open_grid_editor() {
    clear_screen(settings.colours.menu);
    close_all_files();
    font_editor.editing.highest_code = font_highest_code();
    rewrite_header_for_editing();
    set_up_grid(font_editor.editing.dims);
    draw_grid_frame(font_editor.grid);
    draw_grid_help();
    draw_guide_marks(font_editor.grid, font_editor.editing.dims);
    read_grid_letter();
}

// Saves the letter. In a font open to look only nothing is saved: a letter
// left unchanged passes, a changed one is refused in a window and stays in
// the grid (false).
bool save_grid_letter() {
    close_all_files();
    if (font_looked_at_only()) {
        // An unchanged letter is one whose grid equals the dots stored in its record.
        if (load_letter_dots(current_code()) == font_editor.grid.dots) return true;
        beep();
        tell("Another editor has this font: look only, not saved. Press a key.");
        return false;
    }
    save_letter(current_code(), font_editor.grid.dots);
    return true;
}

After move(int dc, int dr) {
    // Adding w (or h) keeps the left side of % non-negative, so the cursor wraps instead of going
    // below 1. With w 8: c 1 and dc -1 give (0-1+8)%8+1 = 8, and c 8 and dc 1 give 16%8+1 = 1.
    font_editor.grid.c = (font_editor.grid.c - 1 + dc + font_editor.grid.w) % font_editor.grid.w + 1;
    font_editor.grid.r = (font_editor.grid.r - 1 + dr + font_editor.grid.h) % font_editor.grid.h + 1;
    return After::stay;
}
After go_up() { return move(0, -1); }
After go_down() { return move(0, 1); }
After go_left() { return move(-1, 0); }
After go_right() { return move(1, 0); }
After go_home() {
    font_editor.grid.c = font_editor.grid.r = 1;
    return After::stay;
}
After go_end() {
    font_editor.grid.c = font_editor.grid.w;
    font_editor.grid.r = font_editor.grid.h;
    return After::stay;
}
After leave_unsaved() { return After::leave; }
// If the save is refused, the user stays in the editor with the grid unchanged.
After save_and_leave() { return save_grid_letter() ? After::leave : After::stay; }
After forward() {
    if (!save_grid_letter()) return After::stay;
    // The index wraps: at letter_count, letter_count % letter_count + 1 = 1.
    font_editor.editing.letter_index = font_editor.editing.letter_index % letter_count + 1;
    read_grid_letter();
    return After::stay;
}
After back() {
    if (!save_grid_letter()) return After::stay;
    font_editor.editing.letter_index = font_editor.editing.letter_index == 1 ? letter_count : font_editor.editing.letter_index - 1;
    read_grid_letter();
    return After::stay;
}
After toggle_draw() {
    font_editor.editing.continuous_draw = !font_editor.editing.continuous_draw;
    // The two modes exclude each other: turning one on turns the other off, while turning one off
    // leaves the other as it is.
    if (font_editor.editing.continuous_draw) font_editor.editing.continuous_erase = false;
    return After::stay;
}
After toggle_erase() {
    font_editor.editing.continuous_erase = !font_editor.editing.continuous_erase;
    if (font_editor.editing.continuous_erase) font_editor.editing.continuous_draw = false;
    return After::stay;
}
After print_sample() {
    sample_print(letter_rows(font_editor.editing.dims), font_editor.editing.highest_code);
    // The print takes over the screen, so reopen has grid_editor redraw everything and read the
    // letter again.
    return After::reopen;
}
After load_other_letter() {
    if (load_letter_over(font_editor.grid.dots)) draw_all_dots(font_editor.grid);
    // load_letter_over leaves the cursor shown, so it is hidden again for the grid's own blinking
    // cursor.
    hide_cursor();
    return After::stay;
}
After flip() {
    dot(font_editor.grid, font_editor.grid.c, font_editor.grid.r) ^= 1;
    return After::stay;
}

After changed(void (*operation)(DotGrid&)) {
    // Inserting or deleting shifts many dots at once, so the whole grid is redrawn rather than one
    // cell.
    operation(font_editor.grid);
    draw_all_dots(font_editor.grid);
    return After::stay;
}
After insert_row_key() { return changed(insert_row); }
After delete_row_key() { return changed(delete_row); }

// The word ROW across and COL down, crossing on the cursor cell, blinking
// until a key comes; R or C, upper-cased, or another key.
int row_or_column() {
    // Each grid column is two screen columns wide. The 6 by 3 area saved from (x-2, y-1) holds
    // exactly the cross: "R O W " is 6 characters starting at x-2, and C and L sit at x on the
    // rows above and below.
    const int y = font_editor.grid.top + font_editor.grid.r - 1;
    const int x = font_editor.grid.left + 2 * font_editor.grid.c - 2;
    save_area(x - 2, y - 1, 6, 3);
    int k = 0;
    // key_within returns 0 on timeout, so the cross keeps alternating colours until a real key
    // arrives.
    for (bool lit = true; k == 0; lit = !lit) {
        const std::uint8_t attr = lit ? settings.colours.message : settings.colours.background;
        set_output_position(y - 1, x);
        write_text("C ", attr);
        set_output_position(y, x - 2);
        write_text("R O W ", attr);
        set_output_position(y + 1, x);
        write_text("L ", attr);
        k = key_within(blink_ms);
    }
    restore_area();
    return k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k;
}

After insert_prompt() {
    const int k = row_or_column();
    // Any key other than R or C cancels without changing the grid.
    if (k == 'R') return changed(insert_row);
    if (k == 'C') return changed(insert_column);
    return After::stay;
}
After delete_prompt() {
    const int k = row_or_column();
    if (k == 'R') return changed(delete_row);
    if (k == 'C') return changed(delete_column);
    return After::stay;
}

struct GridKey {
    int key;
    After (*action)();
};

// The editor's keys; letters are matched upper-cased.
const GridKey grid_keys[] = {
    {key::up, go_up},
    {key::ctrl_e, go_up},
    {key::down, go_down},
    {key::ctrl_x, go_down},
    {key::left, go_left},
    {key::ctrl_s, go_left},
    {key::right, go_right},
    {key::ctrl_d, go_right},
    {key::esc, leave_unsaved},
    {key::enter, save_and_leave},
    {key::home, go_home},
    {key::end, go_end},
    {'F', forward},
    {'B', back},
    {'C', toggle_draw},
    {'E', toggle_erase},
    {'P', print_sample},
    {'L', load_other_letter},
    {key::ctrl_n, insert_row_key},
    {key::ctrl_y, delete_row_key},
    {'I', insert_prompt},
    {'D', delete_prompt},
    {' ', flip},
};

// One pass of the blinking loop: the letter, the position, the
// continuous mode and the cursor drawn; a key, or 0 after the blink time.
int blink_pass() {
    draw_letter_and_position(font_editor.grid, current_code());
    const bool drawing = font_editor.editing.continuous_draw;
    const bool erasing = font_editor.editing.continuous_erase;
    draw_continuous_line(drawing, erasing, font_editor.grid.blink);
    // While a continuous mode is on, the cell under the cursor is set or cleared on every pass, so
    // each cell the cursor passes through is painted.
    if (drawing) dot(font_editor.grid, font_editor.grid.c, font_editor.grid.r) = 1;
    if (erasing) dot(font_editor.grid, font_editor.grid.c, font_editor.grid.r) = 0;
    // Passes alternate: one shows the cell's true dot, the next shows the cursor shade.
    if (!font_editor.grid.blink) draw_dot(font_editor.grid, font_editor.grid.c, font_editor.grid.r);
    else draw_cursor_shade(font_editor.grid);
    font_editor.grid.blink = !font_editor.grid.blink;
    return key_within(blink_ms);
}

After edit_loop() {
    hide_cursor();
    for (;;) {
        int k = blink_pass();
        if (k == 0) continue;
        // The cell's true dot is restored before acting, so no shade is left behind where the
        // cursor leaves.
        draw_dot(font_editor.grid, font_editor.grid.c, font_editor.grid.r);
        if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
        // Only the first matching entry runs. Keys with no entry are ignored without a beep.
        for (const GridKey& entry : grid_keys) {
            if (entry.key != k) continue;
            const After after = entry.action();
            if (after != After::stay) return after;
            break;
        }
    }
}

}  // namespace

void grid_editor() {
    // Only leave ends the editor; reopen comes back here to rebuild the screen.
    for (;;) {
        open_grid_editor();
        if (edit_loop() == After::leave) return;
    }
}

}  // namespace tv
