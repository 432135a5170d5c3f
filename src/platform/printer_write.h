// Writing a block to a printer device or a command's pipe that may stall.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tv {

// Writes to a non-blocking descriptor, waiting with poll() while it is
// full. Stops at the first write error, or when no byte has been taken for
// `stall_ms`; returns the count taken (n when all were). errno tells why
// it stopped short (ETIMEDOUT for a stall).
std::size_t write_with_stall(int fd, const std::uint8_t* data, std::size_t n, int stall_ms);

// Starts `program` with `argv` (ending in nullptr), its standard input,
// output and error on the given descriptors (-1: /dev/null for output and
// error) and SIGPIPE at its default, while this program ignores SIGPIPE so
// that a child that quits shows as EPIPE. Returns the child's pid, or -1
// with errno set.
int spawn_child(const char* program, const char* const argv[], int in_fd, int out_fd, int err_fd);

}  // namespace tv
