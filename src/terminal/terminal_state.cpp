/*
 * Holds the one shared terminal record; a reset assigns it a freshly built record.
 */
#include "terminal/terminal_state.h"

namespace tv {

TerminalState terminal_state;

void reset_terminal_state() { terminal_state = TerminalState{}; }

}  // namespace tv
