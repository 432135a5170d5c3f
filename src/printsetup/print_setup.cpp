#include "printsetup/print_setup.h"

#include "printing/print_run.h"
#include "printsetup/setup_forms.h"

namespace tv {

// Screen 1 is the home of the set-up: Esc there goes back to the main
// menu, and every print run, however it ends, comes back to it.
void print_setup() {
    SetupStep step = SetupStep::file_and_paper;
    for (;;) {
        switch (step) {
        case SetupStep::main_menu: return;
        case SetupStep::file_and_paper: step = file_and_paper_screen(); break;
        case SetupStep::magnification: step = magnification_screen(); break;
        case SetupStep::margins: step = margins_screen(); break;
        case SetupStep::print:
            print_with_prompt();
            step = SetupStep::file_and_paper;
            break;
        }
    }
}

}  // namespace tv
