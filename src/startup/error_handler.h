// The one general error handler: every failure that no local handler
// guards ends up here with its error code.
#pragma once

#include "base/program_error.h"
#include "printing/error_messages.h"

namespace tv {

// Tells the user what went wrong, waits for a key and gives up what was in
// progress: the page buffer and the letter cache are emptied and every file
// is closed; the caller then continues at the main menu. A lack of memory
// ends the program at once (ProgramExit, without a key), and so does any
// failure while printing at once (ProgramExit with status 1).
void general_error_handler(const ProgramError& error);

}  // namespace tv
