// The printer destination must never be one of the job's own files: the
// job empties or overwrites its destination before it reads the files it
// prints from.
#pragma once

#include <string>

namespace tv {

// The line that refuses the job when the destination's file or folder
// (TORVEL_PRINTER) is the print file, the font file or the profile: the
// same file, or the same name for one that does not exist yet; or, for a
// folder (the PNG preview's), when one of them lies in it under a sheet's
// name (SHEET001.PNG). Empty when it is none of them, or when the
// destination is a command.
std::string destination_conflict(const std::string& print_file_path, const std::string& font_path);

}  // namespace tv
