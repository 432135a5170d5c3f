// Everything the terminal room keeps from one call to the next, in one
// record: the screen model, where write_text goes on, the display flags it
// was handed, the backend in use and the quiet one that stands in for none,
// and when the terminal was last brought up to date. A fresh run starts
// with the record as it is built here; the tests start each case so.
//
// The real terminal's session (the shell's modes, curses, the sequence a
// signal writes to put the terminal back) is not here: it is opened and
// closed with the terminal (terminal_backend.cpp), never reset under it.
#pragma once

#include <cstdint>

#include "terminal/backend.h"
#include "terminal/screen.h"

namespace tv {

struct TerminalState {
    Screen screen;
    // Output position for write_text: persists between calls; the column
    // advances by each text's length, the row never changes by itself.
    int output_row = 1;
    int output_col = 1;
    DisplayFlags display_flags;  // as last handed down
    // The backend set by main or a test; none: `stand_in`, whose wait for
    // a key leaves an Esc due.
    Backend* backend = nullptr;
    QuietBackend stand_in;
    // Whether, and when, the terminal was last brought up to date.
    bool presented = false;
    std::int64_t last_present_ms = 0;
};

extern TerminalState terminal_state;

// Puts the record back as a fresh run has it: no backend (the quiet
// stand-in, no Esc due), a blank screen model, the output position and
// display flags as they start, nothing presented yet.
void reset_terminal_state();

}  // namespace tv
