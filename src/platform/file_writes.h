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
// Every whole-file write, and every write into a file, first removes from
// its folder the temporary files that a run stopped in the middle of such
// a write left behind.
void write_whole_file(std::string_view name, std::string_view bytes);
// The same for a path of this system taken as it stands (no DOS-style
// resolving), for the tools that take Linux paths.
void write_whole_path(const std::string& path, std::string_view bytes);

// Writes `bytes` at `offset` of the existing file `name`, extending it
// when they reach past its end. On failure the file is restored: its old
// length, and its old bytes where the write overlapped them.
void write_into_file(std::string_view name, std::int64_t offset, std::string_view bytes);
// The same into a file already open for writing (left open).
void write_into_open_file(int fd, std::int64_t offset, std::string_view bytes);

// Replaces the file `name` with `bytes` and keeps its previous contents as
// `old_name` (an earlier file of that name is replaced without a
// question). The new contents are written in full first, then a copy of
// the file is put in place as `old_name`, and only then are the new
// contents renamed over `name`: the file `name` stays in place, whole, old
// or new, whatever fails and wherever the program is stopped.
void replace_keeping_old(std::string_view name, std::string_view old_name, std::string_view bytes);
// The same, returning the new file open for reading and writing, with the
// exclusive lock (flock) it had from before it took the name.
int replace_keeping_old_locked(std::string_view name, std::string_view old_name, std::string_view bytes);

// Creates the file `name` with `bytes` as write_whole_file does, but only
// when no file of that name exists (else 58, the file left alone); returns
// it open for reading and writing, with the exclusive lock (flock) it had
// from before it took the name.
int create_locked(std::string_view name, std::string_view bytes);

// A fault for tests: when set, called between the steps of
// replace_keeping_old (1: the new contents are written; 2: the copy is in
// place as the old file), so that a test can stop the program there.
extern void (*between_replace_steps)(int step);

// Makes a new, empty folder whose path is `prefix` (a path of this
// system, taken as it stands) followed by six characters that make it
// unique, and returns that path: work space that belongs to its maker
// alone, so removing it later removes nothing anyone else made. Throws
// ProgramError when it cannot be made (a missing folder in `prefix`
// included: none is created on the way).
std::string make_temporary_folder(const std::string& prefix);

// True when the current folder is one of the folders of the fonts
// installed with the program.
bool current_folder_is_installed_fonts();

}  // namespace tv
