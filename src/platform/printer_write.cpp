// Writing a block to a printer device or a command's pipe that may stall.
#include "platform/printer_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace tv {

std::size_t write_with_stall(int fd, const std::uint8_t* data, std::size_t n, int stall_ms) {
    using clock = std::chrono::steady_clock;
    std::size_t done = 0;
    auto last_progress = clock::now();
    while (done < n) {
        const ssize_t put = ::write(fd, data + done, n - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            last_progress = clock::now();
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return done;
        // Full (or a write of nothing): wait for room until the stall limit.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            clock::now() - last_progress);
        const auto left = stall_ms - waited.count();
        if (left <= 0) {
            errno = ETIMEDOUT;
            return done;
        }
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return done;
        // POLLERR or POLLHUP: the next write reports the error itself.
    }
    return done;
}

}  // namespace tv
