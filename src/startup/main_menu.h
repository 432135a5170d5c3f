// The program's main line once the settings are complete: the title
// screen, the main menu (the program's home, to which every other screen
// and the general error handler return) and the quit confirmation.
#pragma once

namespace tv {

// What runs next.
enum class NextStep {
    startup_sequence,  // settings rebuilt (after the setup screen), then the title
    title_screen,
    main_menu,
};

// The title screen; Esc ends the program (throws ProgramExit), F1 opens
// the setup screen, any other key leads to the main menu.
NextStep title_screen();

// The main menu until a choice leaves it: the setup screen leads to the
// start-up sequence; a confirmed quit ends the program.
NextStep main_menu();

}  // namespace tv
