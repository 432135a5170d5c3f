// Writes that never lose a file: a whole file is written under a
// temporary name beside it and renamed into place; a write into an
// existing file that fails leaves it exactly as it was. Every failure is
// a ProgramError with the program's error code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// A fault for tests: when not negative, the bytes that the writes of this
// file may still put on disk; the write that would pass the limit puts
// what fits and then fails as a full disk (error 61). Negative: no limit.
extern std::int64_t write_budget;

// The whole of a file's bytes; throws ProgramError when it cannot be read.
std::string read_whole_file(std::string_view name);

// Replaces (or creates) the file `name` with `bytes`: written in full
// under a temporary name in the same folder, then renamed over it. On
// failure nothing is left behind and an old file stays as it was. A
// destination that exists and is not a regular file is refused (75).
void write_whole_file(std::string_view name, std::string_view bytes);

// Writes `bytes` at `offset` of the existing file `name`, extending it
// when they reach past its end. On failure the file is restored: its old
// length, and its old bytes where the write overlapped them.
void write_into_file(std::string_view name, std::int64_t offset, std::string_view bytes);

// Replaces the file `name` with `bytes` and keeps its previous contents as
// `old_name` (an earlier file of that name is replaced without a
// question). The new contents are written in full first; only then is the
// file renamed to `old_name` and the new one renamed to `name`, so a
// failure at any point leaves the file `name` whole, old or new.
void replace_keeping_old(std::string_view name, std::string_view old_name, std::string_view bytes);

// True when the current folder is one of the folders of the fonts
// installed with the program.
bool current_folder_is_installed_fonts();

}  // namespace tv
