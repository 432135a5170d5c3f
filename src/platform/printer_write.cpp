// Writing a block to a printer device or a command's pipe that may stall,
// and starting the command that reads such a pipe.
#include "platform/printer_write.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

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

int spawn_child(const char* program, const char* const argv[], int in_fd, int out_fd, int err_fd) {
    ::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (err_fd >= 0) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    else posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    const int err = ::posix_spawn(&child, program, &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        errno = err;
        return -1;
    }
    return child;
}

}  // namespace tv
