// What the program says of a failure: the message for an error code, and
// the error code of a failure the C++ runtime reported.
#pragma once

#include <exception>
#include <string>

#include "base/program_error.h"

namespace tv {

// The message shown for an error code and place; for error 14 the place
// is the line of the print file that is too long (0: none), or a line of
// the profile (profile_line_location); for error 55 (a file held by another
// editor, or changed behind its editor's back) the `reason` the failure
// gives, which is written for the user.
std::string error_message(int code, int location, const std::string& reason = {});
// The message shown for a failure: the code's, or for a failure told in its
// own words (a print command that failed) those words and the request for
// a key.
std::string error_message(const ProgramError& error);

// Error 14's place for line `line` of the profile: below 0, apart from
// the print file's lines.
constexpr int profile_line_location(int line) { return -line; }

// Why a print file at `path`, named `shown` to the user, that is not a
// file (a FIFO, a device, a socket) is not printed, followed by `after`;
// empty when it is none of these. The print file is read only from a
// file: the program never waits on a pipe or a device for its text. With
// `limit` above 0 a longer line loses the start of the name ("...").
std::string not_a_file_line(const std::string& path, const std::string& shown, const std::string& after = {},
                            std::size_t limit = 0);

// Why a print file shown as `shown` that is a folder is not printed,
// followed by `after` and fitted as above.
std::string folder_line(const std::string& shown, const std::string& after = {}, std::size_t limit = 0);

// Why a print file named `name` (shown as `shown`) is not found when it
// matches several files only without regard to letter case, followed by
// `after` and fitted as above; empty when it does not.
std::string several_files_line(const std::string& name, const std::string& shown, const std::string& after = {},
                               std::size_t limit = 0);

// The program's error for a failure that the C++ runtime reported: 7 for
// a lack of memory, 9 for a size or index out of range, 6 for an
// overflow, 5 for anything else. Its text is never shown to the user.
ProgramError error_for_exception(const std::exception& e);

}  // namespace tv
