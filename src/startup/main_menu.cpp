/*
 * Runs the title screen and the main menu, each returning a NextStep for its caller to act on. The
 * menu loops: each pass closes open files and redraws, then reads keys until a choice has run a
 * sub-screen. The setup screen, from either place, returns startup_sequence instead of looping
 * back. Every exit from the program goes through end_program, which restores the screen before
 * throwing ProgramExit.
 */
#include "startup/main_menu.h"

#include <string>

#include "base/program_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"
#include "fontedit/font_form.h"
#include "printing/page_composition.h"
#include "printsetup/print_setup.h"
#include "startup/command_line.h"
#include "startup/setup_screen.h"
#include "startup/title_art.h"
#include "startup/display_flags.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/field_editor.h"
#include "ui/file_picker.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace tv {

namespace {

// Drawn one per row from row 12 at column 29 in array order, so the number in each text matches
// the key main_menu takes for that choice.
constexpr const char* menu_items[] = {
    "  1 - Print sideways", "  2 - Change a font", "  3 - Make a new font", "  4 - Tor-Vel Setup", "  5 - Quit - Exit",
};

// The banner, its sideways panel and their shadow.
void draw_title_screen() {
    const std::uint8_t banner = settings.colours.message;
    // Keeps the menu colour's background nibble and zeroes its foreground: a menu of 0x17 gives
    // 0x10, black on blue, for the shadow characters.
    const std::uint8_t shadow = settings.colours.menu & 0xF0;
    clear_screen(settings.colours.menu);
    // The band covers columns 5 to 75 and the panel columns 61 to 75, so the shadow sits at column
    // 76 and along rows 8 and 25.
    for (int row = 2; row <= 7; ++row) write_at(row, 5, std::string(71, ' '), banner);
    for (int row = 8; row <= 24; ++row) write_at(row, 61, std::string(15, ' '), banner);
    draw_banner_name(12, banner);
    draw_sideways_name(banner);
    write_at(8, 6, std::string(55, '\xDF'), shadow);
    write_at(2, 76, "\xDC", shadow);
    for (int row = 3; row <= 24; ++row) write_at(row, 76, "\xDB", shadow);
    write_at(25, 62, std::string(15, '\xDF'), shadow);
    write_at(10, 4, "                ZEZOVUZI PRINTING PROGRAM", settings.colours.menu);
    write_at(12, 4, "                       Version " TORVEL_VERSION, settings.colours.menu);
    write_at(24, 10, "Press <Enter> to start, or <F1> to customize", 0x07);
}

void draw_main_menu() {
    const Settings& s = settings;
    if (!s.mono) {
        clear_screen(s.colours.background);
        draw_box(4, 34, 15, 3, s.colours.heading);
        write_at(5, 37, "MAIN MENU", s.colours.heading);
        draw_box(10, 20, 43, 9, s.colours.menu);
    } else {
        set_output_position(1, 1);
        write_text(std::string(2000, '\xB1'), s.colours.heading);
        write_at(4, 33, std::string(15, ' '), s.colours.heading);
        write_at(5, 33, "   MAIN MENU   ", s.colours.heading);
        write_at(6, 33, std::string(15, ' '), s.colours.heading);
        // Drawn as on a colour screen, then its right side and shadow
        // redrawn with characters.
        draw_colour_box(10, 20, 43, 9, s.colours.message);
        write_at(10, 62, "\xB1\xB1", s.colours.background);
        for (int row = 11; row <= 19; ++row) write_at(row, 62, "\xDB\xDB", s.colours.shadow);
        write_at(19, 20, "\xB1\xB1", s.colours.menu);
        write_at(19, 22, std::string(42, '\xDB'), s.colours.shadow);
    }
    // On a mono screen the box is drawn in the message colour, so its items take that colour too.
    const std::uint8_t item_colour = s.mono ? s.colours.message : s.colours.menu;
    for (int i = 0; i < 5; ++i) write_at(12 + i, 29, menu_items[i], item_colour);
}

// Ends the program, leaving the screen as it was found.
[[noreturn]] void end_program() {
    leave_screen_clean();
    throw ProgramExit{0, ""};
}

// True when the user confirmed leaving the program.
bool quit_confirmed() {
    show_message("  Do you want to exit from Tor-Vel?    ", 0, true);
    std::string answer = "Y";
    // Only Enter with the answer still Y confirms; any other key or letter returns false.
    const int k = edit_field(answer, 12, 56, {.upper_case = true, .auto_exit = true});
    return answer == "Y" && k == key::enter;
}

void print_sideways() {
    empty_letter_cache();
    place_cursor(1, 1);
    build_font_list(5);
    build_print_file_list();
    // The font and print file lists are built first; an empty font list goes to end_without_fonts
    // before the print file is parsed.
    if (ui_state.font_list.names.empty()) end_without_fonts();
    parse_print_file_and_font();
    print_setup();
}

}  // namespace

NextStep title_screen() {
    draw_title_screen();
    hide_cursor();
    const int k = wait_key();
    if (k == key::esc) end_program();
    if (k == key::f1) {
        // Passing true makes setup_screen set the menu and cursor colours to 0x07 and 0x70 while
        // it runs.
        setup_screen(true);
        return NextStep::startup_sequence;
    }
    return NextStep::main_menu;
}

NextStep main_menu() {
    // Colours are still unset when the profile failed on the first start.
    if (settings.colours.menu == 0) {
        // Fills the colour roles, then passes the display settings on before anything is drawn.
        apply_colour_defaults();
        hand_down_display_settings();
    }
    for (;;) {
        close_all_files();
        draw_main_menu();
        hide_cursor();
        // Keys are read until a choice has run; an unknown key only beeps and waits again without
        // a redraw.
        for (bool redraw = false; !redraw;) {
            const int k = wait_key();
            switch (k) {
                case '1':
                case 'P':
                case 'p':
                    print_sideways();
                    redraw = true;
                    break;
                case '2':
                case 'C':
                case 'c':
                    font_form(false);
                    redraw = true;
                    break;
                case '3':
                case 'M':
                case 'm':
                    font_form(true);
                    redraw = true;
                    break;
                case '4':
                case 'O':
                // The setup screen leaves the menu rather than redrawing it, so the caller can
                // rebuild the settings from the start.
                case 'o': setup_screen(false); return NextStep::startup_sequence;
                case key::esc:
                case '5':
                case 'Q':
                case 'q':
                    // The screen is cleared for the question; a refused quit redraws the menu.
                    clear_screen(settings.colours.menu);
                    if (quit_confirmed()) end_program();
                    redraw = true;
                    break;
                default: beep();
            }
        }
    }
}

}  // namespace tv
