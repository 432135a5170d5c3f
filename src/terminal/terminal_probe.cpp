// Whether the terminal on standard output can show the screen at all: a
// terminal that cannot place the cursor (TERM=dumb, an unknown TERM) draws
// nothing, and printing at once then goes on as without a terminal.
// Kept apart because <term.h> defines macros with everyday names.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "terminal/run_mode.h"

namespace tv {

bool terminal_can_draw() {
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
    const char* cup = tigetstr("cup");
    const bool can = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
    del_curterm(cur_term);
    return can;
}

}  // namespace tv
