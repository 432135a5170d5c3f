// Reading a file named by a path of this system as it stands (no DOS-style
// resolving), for the tools that take Linux paths on their command line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tv {

// Reads the whole of the regular file `path` into `bytes`, at most `limit`
// bytes of it. Returns 0, or the errno of the refusal: ENOENT when nothing
// of that name exists, EISDIR for a folder, ENODEV for a FIFO, a device or
// any other special file (which could block or never end), EFBIG when the
// file holds more than `limit` bytes, or the failure of the open or read.
// Never waits on a FIFO; leaves nothing open.
int read_regular_file(std::string_view path, std::size_t limit, std::vector<unsigned char>& bytes);

// True when `path` is an existing folder (or a link to one).
bool path_is_folder(std::string_view path);

}  // namespace tv
