// The settings of a test job that prints R.PRN at once (/GO) with the test
// font T.FNT: the defaults, no printer initialisation or closing strings
// (so the stream is the job's alone), the colours of a colour screen.
#pragma once

#include "base/settings.h"
#include "ui/ui_state.h"

namespace tvtest {

inline void use_batch_print_settings() {
    tv::settings = tv::Settings{};
    tv::apply_defaults();
    tv::settings.printer_init.clear();
    tv::settings.printer_term.clear();
    tv::apply_colour_defaults();
    tv::ui_state.colours = tv::ui_colours_of(tv::settings);
    tv::settings.default_font = "T";
    tv::settings.print_file = "R.PRN";
    tv::settings.go_mode = true;
}

}  // namespace tvtest
