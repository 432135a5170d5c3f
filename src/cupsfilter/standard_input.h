// A job's text that arrives on standard input (a print spooler's filter
// reads it there): kept in a file of its own while the job prints, since
// the print run reads a file by name, and again for every copy.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// Copies all of standard input into a new file in `folder` and returns its
// path. The file is removed by discard_saved_input, and also when the
// program is ended by SIGTERM (a spooler cancelling the job) or SIGINT
// before it watches for them itself.
// Throws ProgramError when the file cannot be written.
std::string save_standard_input(const std::string& folder);

// The same for a text the program made (a banner page): written into a new
// file in `folder`, which is kept and removed as the saved input is.
std::string save_as_input(const std::string& folder, std::string_view text);

// Removes the file save_standard_input made (nothing when there is none).
void discard_saved_input();

}  // namespace tv
