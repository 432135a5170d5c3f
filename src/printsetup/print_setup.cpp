#include "printsetup/print_setup.h"

#include <string>

#include "printing/print_run.h"
#include "printsetup/setup_forms.h"
#include "ui/long_message.h"

namespace tv {

// Screen 1 is the home of the set-up: Esc there goes back to the main
// menu, and every print run, however it ends, comes back to it, after the
// job's closing line.
void print_setup() {
    SetupStep step = SetupStep::file_and_paper;
    for (;;) {
        switch (step) {
            case SetupStep::main_menu: return;
            case SetupStep::file_and_paper: step = file_and_paper_screen(); break;
            case SetupStep::magnification: step = magnification_screen(); break;
            case SetupStep::margins: step = margins_screen(); break;
            case SetupStep::print:
                if (const std::string line = closing_line(print_with_prompt()); !line.empty()) tell_in_rows(line);
                step = SetupStep::file_and_paper;
                break;
        }
    }
}

}  // namespace tv
