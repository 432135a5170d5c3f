// Files as the program sees them: DOS-style names (upper case, '\' as the
// separator) resolved on a case-sensitive Linux file system, and failures
// turned into the program's error codes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The program's error code for an errno value (ENOENT 53, ENOSPC 61,
// EMFILE 67, EACCES/EROFS/EPERM 70, ENOTDIR 76, ENAMETOOLONG/EINVAL 64,
// EIO 57, EEXIST 58, EISDIR 75, ENXIO 68, ENOMEM 7, EBUSY 71; 57 for any
// other).
int error_code_for_errno(int err);
// Throws ProgramError with the code for `err`.
[[noreturn]] void throw_errno(int err, int location = 0);

// Resolves a DOS-style name to a path on this system: '\' and '/' both
// separate components; each component matches exactly first, else the
// one entry that matches it without regard to letter case (when several
// do, none: the name is never taken for another file). Components that do
// not exist are kept as given (so a file can be created). Never throws.
std::string resolve_path(std::string_view name);

bool file_exists(std::string_view name);
// Whether `name` can be read as a text file: 0 when it is a regular file
// that opens for reading, else the errno: ENOENT when nothing of that name
// exists, EISDIR for a folder, ENODEV for a device or any other special
// file (which could block or never end), or the failure of the open.
// Leaves nothing open.
int check_readable_file(std::string_view name);

// True when `name` matches no entry exactly but several without regard to
// letter case ("Zeta.prn" beside zeta.prn and ZETA.PRN): the name
// resolution then takes none of them.
bool name_matches_several(std::string_view name);

// What a name that is not a regular file stands for, as a message says it:
// "a FIFO" (a named pipe, or a pipe such as /dev/fd/63), "a device", "a
// socket"; empty for a regular file, a
// folder, or a name that does not exist.
std::string special_file_kind(std::string_view name);

// True when the name is an existing regular file (or a link to one).
bool is_regular_file(std::string_view name);
// True when the name is an existing folder (or a link to one).
bool is_folder(std::string_view name);
// True when two paths of this system (taken as they stand, not resolved as
// DOS names) are one file: the same device and inode when both exist; when
// neither exists yet, the same absolute name once its folders and links
// are resolved. Never throws.
bool same_file(std::string_view a, std::string_view b);

// The errno with which a name that is not a regular file (a FIFO, a
// device, a socket) is refused by the opens below: it reads as a bad name.
constexpr int not_a_regular_file = EINVAL;
// Size in bytes; -1 when the file does not exist.
std::int64_t file_size(std::string_view name);
// Deletes a file; throws ProgramError on failure other than "not there".
void delete_file(std::string_view name);

// A file open for reading bytes at any position.
struct BinaryFile {
    int fd = -1;
    std::int64_t size = 0;
};
// Opens a regular file for reading; throws ProgramError on failure (a
// folder or any other kind of file too). Never waits on a FIFO.
BinaryFile open_binary(std::string_view name);
// Reads up to n bytes at offset; returns the count read (short at the end).
std::size_t read_at(BinaryFile& f, std::int64_t offset, std::uint8_t* out, std::size_t n);
void close_file(BinaryFile& f);

// A text file read line by line. Lines end in CR LF or LF alone; the last
// line may have no end; a Ctrl-Z (26) ends the file. A line longer than
// its `line_limit` bytes (max_line_length unless the reader's user sets
// more, up to 4 times as many for UTF-8, whose letters take up to 4 bytes)
// throws ProgramError 14, so memory stays bounded.
constexpr std::size_t max_line_length = 32767;
struct TextReader {
    int fd = -1;
    std::vector<char> buffer;
    std::size_t pos = 0;
    std::size_t len = 0;
    bool eof = false;                          // no more bytes from the file (or Ctrl-Z seen)
    std::uint64_t bytes_left = UINT64_MAX;     // the file reads as ending after these
    std::uint64_t byte_limit = UINT64_MAX;     // ... counted from its start
    std::size_t line_limit = max_line_length;  // the longest line, in bytes

    std::size_t block = 0;  // bytes asked for per read; 0: the usual 64 KiB
};
// Opens a regular file for reading; returns the errno on failure (0 on
// success), because the print run reports this failure in its own words:
// EISDIR for a folder, not_a_regular_file for a FIFO or a device. Never
// waits on a FIFO. The file reads as ending after `byte_limit` bytes.
int open_text(TextReader& r, std::string_view name, std::uint64_t byte_limit = UINT64_MAX);
// Reads the same open file again from its start (the same file, whatever
// has taken its name since); throws ProgramError when it cannot.
void rewind_text(TextReader& r);
// True when no further line can be read.
bool at_end(TextReader& r);
// Reads the next line without its end; false at the end of the file.
bool read_line(TextReader& r, std::string& line);
// The bytes of the file still to be read, up to `n` of them (at most
// text_peek_limit) and up to a Ctrl-Z, without consuming them. `whole` is
// set when the file (or its Ctrl-Z) ends within them, so a cut at the end
// of the view is the end of the file. Throws ProgramError on a failed read.
constexpr std::size_t text_peek_limit = 64 * 1024;
std::string_view peek_text(TextReader& r, std::size_t n, bool& whole);
void close_text(TextReader& r);

// The same readers over bytes held in memory (an anonymous in-memory file:
// nothing touches the disk), for reading content that did not come from a
// named file. `block` sets how many bytes each read of the text reader
// takes (0: the usual size), so that short content can still straddle
// reads. Both throw ProgramError on failure.
BinaryFile binary_from_bytes(std::string_view bytes);
void text_from_bytes(TextReader& r, std::string_view bytes, std::size_t block = 0);

// Writes a whole file (replacing it); throws ProgramError on failure, with
// the bytes written so far left in the file. A FIFO with no reader fails at
// once instead of waiting for one.
struct OutputFile {
    int fd = -1;
};
OutputFile create_output(std::string_view name);
void write_output(OutputFile& f, std::string_view bytes);
void close_output(OutputFile& f);

// Closes every file the program holds open (the print file, font file,
// profile). Each role registers its closer here; a closer registered again
// is kept once.
void close_all_files();
void register_file_closer(void (*closer)());

// Puts the files room back as a fresh run has it: every file closed, and
// no fault of the tests armed (file_writes.h's write budget and stop
// between steps, pending_file.h's files without a name refused).
void reset_files();

// The program's current folder, as a Linux path.
std::string current_directory();
// Makes the folder `path` (a Linux path) the current one; throws
// ProgramError when it cannot.
void change_directory(const std::string& path);
// The folder of the running program's executable; empty when unknown.
std::string program_directory();

// The folders of the fonts installed with the program, in the order they
// are searched when TORVEL_FONTS is not set.
std::vector<std::string> installed_font_dirs();

// The folders searched for a font after the current folder, in order:
// TORVEL_FONTS when set, else the folders the fonts were installed to.
std::vector<std::string> font_folders();

}  // namespace tv
