/*
 * Shows a window over rows 7 to 18 asking which letter to load, lets the user step through
 * candidates or type one, and ORs that letter's stored dots into the caller's grid.
 * draw_load_window saves the area under the window, and load_letter_over restores it on both the
 * Enter and the leaving path. next_loadable keeps Tab and Shift-Tab on letters whose codes do not
 * exceed the font's highest code.
 */
#include "fontedit/load_letter.h"

#include <string>

#include "fontedit/font_editing.h"
#include "fontedit/font_editor_state.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "ui/windows.h"

namespace tv {

namespace {

// The window's lines, rows 7 to 18 from column 6, each 67 characters.
const char* const window_lines[12] = {
    "",
    "    This command loads another letter of this font over the one",
    "    being edited, adding its dots to the dots already drawn. For",
    "    example, to create the letter P you might load the letter B",
    "    first and then remove the extra dots.",
    "",
    "    Type the letter that you want to load, or rotate through the",
    "    valid letters with <Tab> and <Shift-Tab>.",
    "    Press <Enter> to load the letter shown below.",
    "    Press <Esc> to leave without loading.",
    "    Letter to load:",
    "",
};
constexpr int candidate_row = 17;
constexpr int candidate_col = 65;

void draw_load_window() {
    save_area(6, 7, 67, 12);
    for (int i = 0; i < 12; ++i) {
        std::string line = window_lines[i];
        // Padding to 67 characters makes each line cover the window's full width.
        line.resize(67, ' ');
        set_output_position(7 + i, 6);
        write_message(line);
    }
}

}  // namespace

int next_loadable(int index, int step, int highest_code) {
    // Stepping wraps like the editor's cursor: index 1 with step -1 gives letter_count.
    do index = (index - 1 + step + letter_count) % letter_count + 1;
    while (letter_code(index) > highest_code);
    return index;
}

bool load_letter_over(std::vector<std::uint8_t>& dots) {
    draw_load_window();
    const int highest = font_editor.editing.highest_code;
    int candidate = font_editor.editing.letter_index;
    for (;;) {
        set_output_position(candidate_row, candidate_col);
        write_menu(std::string(1, static_cast<char>(letter_code(candidate))));
        place_cursor(candidate_row, candidate_col);
        show_cursor();
        const int k = wait_key();
        // When the highest code is below 33, the first key ends the dialog without loading.
        if (k == key::esc || highest < 33) break;
        if (k == key::tab) {
            candidate = next_loadable(candidate, 1, highest);
        } else if (k == key::shift_tab) {
            candidate = next_loadable(candidate, -1, highest);
        } else if (k == key::enter) {
            const std::vector<std::uint8_t> loaded = load_letter_dots(letter_code(candidate));
            // OR keeps every dot set in either letter, over the shorter of the two lengths.
            for (std::size_t i = 0; i < dots.size() && i < loaded.size(); ++i) dots[i] |= loaded[i];
            restore_area();
            return true;
        } else if (const int typed = k < 256 ? letter_index_of(k) : 0) {
            candidate = typed;
        } else {
            beep();
        }
    }
    restore_area();
    return false;
}

}  // namespace tv
