// The directory search behind the file lists of the forms.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The base names, upper-cased, of the files in `folder` (a DOS-style or
// Linux name; empty for the current folder) whose extension is
// `extension` without regard to case and whose base part has 1 to 8
// characters: at most `limit` of them, in the order the folder lists them,
// each name once. A folder that cannot be read gives none.
std::vector<std::string> find_files(std::string_view folder, std::string_view extension,
                                    std::size_t limit);

// The user's home folder ($HOME, else the password database); empty when
// unknown.
std::string home_directory();

}  // namespace tv
