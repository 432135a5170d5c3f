// The directory search behind the file lists of the forms, and file names
// as the code page 437 screen shows them.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The longest path the system takes: the capacity of the fields that hold
// a path.
constexpr int longest_path = PATH_MAX;

// The base names, upper-cased in ASCII (other bytes as they stand), of the
// regular files in `folder` (a DOS-style or Linux name; empty for the
// current folder) whose extension is `extension` without regard to case:
// every one of them, sorted by byte, each name once. With `longest_base`
// above 0 only base parts of 1 to that many bytes without a point count.
// A folder that cannot be read gives none.
std::vector<std::string> find_files(std::string_view folder, std::string_view extension, std::size_t longest_base);
// The names of the regular files in `folder` whose extension is
// `extension` without regard to case, each as the file system holds it
// (so "zeta.prn" and "ZETA.PRN" are two), sorted by byte of the names the
// screen shows (screen_name), then of their own. A folder that cannot be
// read gives none.
std::vector<std::string> files_named_with(std::string_view folder, std::string_view extension);

// A file name (UTF-8, as the file system holds it) as the screen shows
// it: each character the code page 437 letter of its capital (é as É; a
// letter whose capital code page 437 lacks keeps its own, â as â), "?"
// for one the code page lacks and for a byte that is not UTF-8.
std::string screen_name(std::string_view name);
// The same with every letter in its own case where code page 437 has it
// (else its capital, as γ shows as Γ): a path as typed or kept.
std::string screen_text(std::string_view name);

// A text typed on the screen (code page 437) with its letters as
// `screen_name` shows them: the capital where code page 437 has it.
std::string screen_capitals(std::string_view typed);

// The file a name typed on the screen (code page 437) stands for: each
// component in ASCII is kept as typed (the name resolution finds its
// letter case); one with other letters is the entry of its folder that
// the screen shows with the same letters in the same case, else the one
// entry that the screen shows alike without regard to case, else (none,
// or several) its UTF-8 form.
std::string file_name_from_screen(std::string_view typed);

// The user's home folder ($HOME, else the password database); empty when
// unknown.
std::string home_directory();

}  // namespace tv
