#include "startup/startup.h"

#include <exception>

#include "base/program_error.h"
#include "base/settings.h"
#include "files/files.h"
#include "printing/page_composition.h"
#include "printing/print_run.h"
#include "sheetview/sheet_view.h"
#include "startup/command_line.h"
#include "startup/display_flags.h"
#include "startup/error_handler.h"
#include "startup/main_menu.h"
#include "startup/profile.h"
#include "terminal/screen.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace tv {

namespace {

void print_at_once() {
    const PrintResult result = print_without_prompt();
    leave_screen_clean();
    const std::string line = closing_line(result);
    if (result.outcome == PrintOutcome::printed) throw ProgramExit{0, line};
    throw ProgramExit{1, line.empty() ? "Nothing was printed." : line};
}

// /VIEW: the sheets shown instead of printed; Esc ends the program, and
// nothing was printed or written.
[[noreturn]] void view_at_once() {
    run_sheet_view();
    leave_screen_clean();
    throw ProgramExit{0, ""};
}

}  // namespace

void startup_sequence() {
    apply_defaults();
    const VideoProbe video = probe_video();
    try {
        settings.ega_mono = probe_ega_mono();
    } catch (...) {
        // The probe's failure only means there is no such display.
        settings.ega_mono = false;
    }
    set_text_mode();
    hide_cursor();
    read_profile();
    // Anything told before the end of the sequence is in the profile's colours.
    ui_state.colours = ui_colours_of(settings);
    apply_command_line_options();
    parse_print_file_and_font();
    if (video.mode == 7) settings.mono = true;
    apply_colour_defaults();
    hand_down_display_settings();
}

void program_start() {
    empty_letter_cache();
    NextStep next = NextStep::startup_sequence;
    for (;;) {
        try {
            switch (next) {
                case NextStep::startup_sequence:
                    // A failure here leaves the rest of the sequence
                    // undone and continues at the main menu.
                    next = NextStep::main_menu;
                    startup_sequence();
                    if (view_requested()) view_at_once();
                    if (settings.go_mode) print_at_once();
                    next = NextStep::title_screen;
                    break;
                case NextStep::title_screen: next = title_screen(); break;
                case NextStep::main_menu: next = main_menu(); break;
            }
        } catch (const std::exception& e) {
            // A start-up sequence cut short has changed some display
            // flags already: the handler's window and beep obey them.
            hand_down_display_settings();
            // ProgramError too; a failure the runtime reported is shown
            // with a code of its own, never with the runtime's text.
            general_error_handler(error_for_exception(e));
            next = NextStep::main_menu;
        }
    }
}

}  // namespace tv
