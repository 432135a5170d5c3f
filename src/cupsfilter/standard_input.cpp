/*
 * Saves a job's text, from standard input or given as a string, in a new file made by mkostemp in
 * a folder. Only one saved file exists at a time: its path lives in saved_path, new_saved_file
 * first discards any earlier one, and SIGTERM and SIGINT handlers unlink it before the program
 * ends. A failed write, read or close closes the descriptor, removes the file and throws.
 */
#include "cupsfilter/standard_input.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/program_error.h"
#include "files/files.h"

namespace tv {

namespace {

// The saved file's path, where a signal handler can reach it.
char saved_path[4096] = "";

// Removes the file, then restores the default action and raises the signal again, so the program
// still ends as that signal ends it.
extern "C" void remove_saved_and_end(int sig) {
    if (saved_path[0] != '\0') ::unlink(saved_path);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

[[noreturn]] void fail(int err, int fd) {
    if (fd >= 0) ::close(fd);
    discard_saved_input();
    throw_errno(err);
}

// A new, empty file in `folder` for a job's text, removed by
// discard_saved_input or a signal that ends the program; its descriptor.
int new_saved_file(const std::string& folder) {
    discard_saved_input();
    std::string path = (folder.empty() ? std::string("/tmp") : folder) + "/torvel-job-XXXXXX";
    // The path with its NUL must fit saved_path, or the signal handler could not hold it.
    if (path.size() >= sizeof saved_path) throw ProgramError(76);
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    // mkostemp replaces the XXXXXX, creates the file only if it is new, and O_CLOEXEC keeps the
    // descriptor from passing to programs started later.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw_errno(errno);
    // Copies the NUL too, so saved_path is a whole C string.
    std::memcpy(saved_path, name.data(), name.size());
    ::signal(SIGTERM, remove_saved_and_end);
    ::signal(SIGINT, remove_saved_and_end);
    return fd;
}

void write_all(int fd, const char* bytes, std::size_t n) {
    for (std::size_t done = 0; done < n;) {
        const ssize_t put = ::write(fd, bytes + done, n - done);
        // A write cut short by a signal is retried, and a partial write loops until every byte is
        // out.
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) fail(errno, fd);
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace

std::string save_standard_input(const std::string& folder) {
    const int fd = new_saved_file(folder);
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(errno, fd);
        if (got == 0) break;
        write_all(fd, block, static_cast<std::size_t>(got));
    }
    // A close cut short by EINTR counts as closed.
    if (::close(fd) != 0 && errno != EINTR) fail(errno, -1);
    // saved_path stays set after return, so the file remains until discard_saved_input or a
    // signal.
    return saved_path;
}

std::string save_as_input(const std::string& folder, std::string_view text) {
    const int fd = new_saved_file(folder);
    write_all(fd, text.data(), text.size());
    if (::close(fd) != 0 && errno != EINTR) fail(errno, -1);
    return saved_path;
}

void discard_saved_input() {
    if (saved_path[0] == '\0') return;
    ::unlink(saved_path);
    saved_path[0] = '\0';
}

}  // namespace tv
