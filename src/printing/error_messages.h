// What the program says of a failure: the message for an error code, and
// the error code of a failure the C++ runtime reported.
#pragma once

#include <exception>
#include <string>

#include "platform/program_error.h"

namespace tv {

// The message shown for an error code and place; for error 14 the place
// is the line of the print file that is too long (0: none), or a line of
// the profile (profile_line_location).
std::string error_message(int code, int location);

// Error 14's place for line `line` of the profile: below 0, apart from
// the print file's lines.
constexpr int profile_line_location(int line) { return -line; }

// The program's error for a failure that the C++ runtime reported: 7 for
// a lack of memory, 9 for a size or index out of range, 6 for an
// overflow, 5 for anything else. Its text is never shown to the user.
ProgramError error_for_exception(const std::exception& e);

}  // namespace tv
