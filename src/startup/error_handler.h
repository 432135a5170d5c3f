// The one general error handler: every failure that no local handler
// guards ends up here with its error code.
#pragma once

#include <exception>
#include <string>

#include "platform/program_error.h"

namespace tv {

// The message shown for an error code and place; for error 14 the place
// is the line of the print file that is too long (0: none).
std::string error_message(int code, int location);

// The program's error for a failure that the C++ runtime reported: 7 for
// a lack of memory, 9 for a size or index out of range, 6 for an
// overflow, 5 for anything else. Its text is never shown to the user.
ProgramError error_for_exception(const std::exception& e);

// Tells the user what went wrong, waits for a key and gives up what was in
// progress: the page buffer and the letter cache are emptied and every file
// is closed; the caller then continues at the main menu. A lack of memory
// ends the program at once (ProgramExit, without a key), and so does any
// failure while printing at once (ProgramExit with status 1).
void general_error_handler(const ProgramError& error);

}  // namespace tv
