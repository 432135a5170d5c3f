// What the program says of a failure: the message for an error code, and
// the error code of a failure the C++ runtime reported.
#pragma once

#include <exception>
#include <string>

#include "platform/program_error.h"

namespace tv {

// The message shown for an error code and place; for error 14 the place
// is the line of the print file that is too long (0: none); for error 55
// (a file held by another editor, or changed behind its editor's back)
// the `reason` the failure gives, which is written for the user.
std::string error_message(int code, int location, const std::string& reason = {});

// The program's error for a failure that the C++ runtime reported: 7 for
// a lack of memory, 9 for a size or index out of range, 6 for an
// overflow, 5 for anything else. Its text is never shown to the user.
ProgramError error_for_exception(const std::exception& e);

}  // namespace tv
