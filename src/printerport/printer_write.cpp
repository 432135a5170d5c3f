// Writing to a printer device, a FIFO or a command's pipe without ever
// waiting long, and starting the command that reads such a pipe.
#include "printerport/printer_write.h"

#include "printerport/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

extern char** environ;

namespace tv {

volatile pid_t printer_child_group = 0;

std::size_t write_now(int fd, const std::uint8_t* data, std::size_t n, bool& refused) {
    refused = false;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(fd, data + done, n - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) refused = true;
        break;
    }
    return done;
}

void wait_writable(int fd, int ms) {
    pollfd p{fd, POLLOUT, 0};
    // POLLERR or POLLHUP: the next write reports the error itself.
    ::poll(&p, 1, ms);
}

namespace {

bool is_pipe(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

bool reader_gone(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLERR);
}

int open_read_end(int fd) {
    if (!is_pipe(fd)) return -1;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void shrink_pipe(int fd) {
    // Refused on systems without it: the pipe then keeps its size.
    if (is_pipe(fd)) ::fcntl(fd, F_SETPIPE_SZ, 4096);
}

void note_reading(ReadingPace& pace, std::size_t consumed, std::int64_t now_ms) {
    if (pace.last_ms < 0 || consumed < pace.last_consumed) {
        pace = ReadingPace{now_ms, consumed, paced_ahead_limit};
        return;
    }
    const std::int64_t elapsed = now_ms - pace.last_ms;
    if (elapsed < 200) return;
    const auto per_two_seconds =
        static_cast<std::size_t>((consumed - pace.last_consumed) * 2000 / static_cast<std::size_t>(elapsed));
    pace.limit = std::clamp(per_two_seconds, paced_ahead_limit, fast_ahead_limit);
    pace.last_ms = now_ms;
    pace.last_consumed = consumed;
}

void grow_pipe(int fd, std::size_t bytes) {
    if (!is_pipe(fd)) return;
    const int size = ::fcntl(fd, F_GETPIPE_SZ);
    if (size >= 0 && static_cast<std::size_t>(size) < bytes) ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(bytes));
}

std::size_t pipe_unread(int fd) {
    int unread = 0;
    if (!is_pipe(fd) || ::ioctl(fd, FIONREAD, &unread) != 0 || unread < 0) return 0;
    return static_cast<std::size_t>(unread);
}

void wait_for_reader(int fd, ReaderNap& nap, int ms) {
    const std::size_t unread = pipe_unread(fd);
    if (unread == 0) {
        nap.us = ReaderNap::first_us;
        wait_writable(fd, ms);
        return;
    }
    if (unread < nap.last_unread) nap.us = ReaderNap::first_us;
    nap.last_unread = unread;
    const long us = std::min<long>(nap.us, ms * 1000L);
    const timespec pause{us / 1000000, (us % 1000000) * 1000};
    ::ppoll(nullptr, 0, &pause, nullptr);
    nap.us = std::min(nap.us * 2, ReaderNap::last_us);
}

int spawn_child(const char* program, const char* const argv[], int in_fd, int out_fd, int err_fd, bool own_group,
                int fd3, int fd4) {
    ::signal(SIGPIPE, SIG_IGN);
    // A descriptor 3 or 4 that is one the child gets (this program was
    // started without its standard ones, or the pipe took a low number) is
    // moved out of their way first: the child's own are set before it.
    int moved = -1, moved4 = -1;
    if (fd3 >= 0 && fd3 < 5) {
        moved = ::fcntl(fd3, F_DUPFD_CLOEXEC, 5);
        if (moved < 0) return -1;
        fd3 = moved;
    }
    if (fd4 >= 0 && fd4 < 5) {
        moved4 = ::fcntl(fd4, F_DUPFD_CLOEXEC, 5);
        if (moved4 < 0) {
            if (moved >= 0) ::close(moved);
            return -1;
        }
        fd4 = moved4;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (err_fd >= 0) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    else posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    if (fd4 >= 0) posix_spawn_file_actions_adddup2(&actions, fd4, 4);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The ending signals held while the child starts and its group is
    // recorded; the child starts with the mask as it was.
    sigset_t ending, was;
    sigemptyset(&ending);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, sig);
    ::sigprocmask(SIG_BLOCK, &ending, &was);
    posix_spawnattr_setsigmask(&attr, &was);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (own_group) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    pid_t child = -1;
    const int err = ::posix_spawn(&child, program, &actions, &attr, const_cast<char* const*>(argv), environ);
    if (err == 0 && own_group) printer_child_group = child;
    ::sigprocmask(SIG_SETMASK, &was, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (moved >= 0) ::close(moved);
    if (moved4 >= 0) ::close(moved4);
    if (err != 0) {
        errno = err;
        return -1;
    }
    return child;
}

int collect_child(pid_t child) {
    if (child <= 0) return -1;
    int status = 0;
    pid_t got;
    do got = ::waitpid(child, &status, 0);
    while (got < 0 && errno == EINTR);
    return got > 0 ? status : -1;
}

bool child_has_ended(pid_t& child, int& status) {
    if (child <= 0) return false;
    int got = 0;
    if (::waitpid(child, &got, WNOHANG) != child) return false;
    status = got;
    child = -1;
    printer_child_group = 0;
    return true;
}

void wait_child_end(pid_t child, int ms) {
    if (child <= 0 || ms <= 0) return;
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (watch < 0) {
        ::poll(nullptr, 0, std::min(ms, 20));
        return;
    }
    // The descriptor becomes readable when the process ends.
    pollfd p{watch, POLLIN, 0};
    ::poll(&p, 1, ms);
    ::close(watch);
}

PipedChild spawn_piped(const char* program, const char* const argv[], bool output_said, bool own_group,
                       bool keep_reader, int fd3, int fd4) {
    int in[2], said[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return {};
    if (::pipe2(said, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return {};
    }
    const int pid = spawn_child(program, argv, in[0], output_said ? said[1] : -1, said[1], own_group, fd3, fd4);
    if (!keep_reader || pid < 0) ::close(in[0]);
    ::close(said[1]);
    if (pid < 0) {
        ::close(in[1]);
        ::close(said[0]);
        return {};
    }
    ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    return {pid, in[1], said[0], keep_reader ? in[0] : -1};
}

void end_child_group(pid_t child) {
    if (child <= 0) return;
    ::kill(-child, SIGTERM);
    // A stopped group would only meet the kill: woken, it ends as asked
    // and cleans up after itself (the renderer removes its partial file).
    ::kill(-child, SIGCONT);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        const pid_t got = ::waitpid(child, &status, WNOHANG);
        if (got == child || (got < 0 && errno != EINTR)) {
            // The leader is gone; what is left of its group goes too.
            ::kill(-child, SIGKILL);
            return;
        }
        ::poll(nullptr, 0, 10);
    }
    ::kill(-child, SIGKILL);
    collect_child(child);
}

void read_child_said(ChildSaid& said, bool to_end, std::size_t limit) {
    if (said.fd < 0) return;
    char buffer[4096];
    for (;;) {
        if (to_end) {
            // What the command started may hold its error output open
            // after it ended: two seconds of silence are its end.
            pollfd p{said.fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 2000);
            if (ready == 0 || (ready < 0 && errno != EINTR)) return;
        }
        const ssize_t n = ::read(said.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the end, or nothing more for now
        said.tail.append(buffer, static_cast<std::size_t>(n));
        if (said.tail.size() > limit) said.tail.erase(0, said.tail.size() - limit);
    }
}

void close_child_said(ChildSaid& said) {
    if (said.fd >= 0) ::close(said.fd);
    said.fd = -1;
}

}  // namespace tv
