// Within the files room: the one open for reading that the binary and text
// readers share.
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

// Opens a resolved name for reading; the errno on failure, 0 on success.
// Only a regular file is opened: a folder is refused with EISDIR and
// anything else (a FIFO, a device, a socket) with EINVAL, a bad name. The
// open itself never waits: a FIFO without a writer would block it for
// ever, so it is opened without blocking and refused, and a regular file
// then reads with blocking as usual. `size`, when given, gets the size.
int open_for_reading(std::string_view name, int& fd, std::int64_t* size);

}  // namespace tv
