/*
 * Answers whether standard input and output are both terminals, and shuts down by closing the
 * terminal backend.
 */
#include "terminal/run_mode.h"

#include <unistd.h>

#include "terminal/terminal_backend.h"

namespace tv {

// Either stream redirected to a pipe or file makes this false.
bool stdio_is_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// Does nothing when the terminal backend is not open, so repeated calls are harmless.
void shutdown_backend() { close_terminal_backend(); }

}  // namespace tv
