// Files opened for reading bytes at any position; only regular files are
// opened, and no open waits.
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/program_error.h"
#include "files/file_open.h"

namespace tv {

// A name that resolves to an empty path is refused as ENOENT before any open is tried.
int open_for_reading(std::string_view name, int& fd, std::int64_t* size) {
    const std::string path = resolve_path(name);
    if (path.empty()) return ENOENT;
    // Opened without blocking so that a FIFO with no writer cannot hang the open; blocking is
    // restored below, and only once the file proves regular.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat st;
    int err = 0;
    if (::fstat(fd, &st) != 0) err = errno;
    else if (S_ISDIR(st.st_mode)) err = EISDIR;
    else if (!S_ISREG(st.st_mode)) err = not_a_regular_file;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) err = errno;
    // Any refusal closes the descriptor and leaves fd at -1, so nothing stays open for the caller.
    if (err) {
        ::close(fd);
        fd = -1;
        return err;
    }
    if (size) *size = st.st_size;
    return 0;
}

BinaryFile open_binary(std::string_view name) {
    BinaryFile f;
    if (const int err = open_for_reading(name, f.fd, &f.size)) throw_errno(err);
    return f;
}

std::size_t read_at(BinaryFile& f, std::int64_t offset, std::uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        // pread may return fewer bytes than asked, so the loop reads on at the advanced offset;
        // EINTR retries and 0 (end of file) ends it early with a short count.
        const ssize_t got = ::pread(f.fd, out + done, n - done, offset + static_cast<std::int64_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw_errno(errno);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void close_file(BinaryFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    // Resetting to fd -1 makes a second close do nothing.
    f = BinaryFile{};
}

}  // namespace tv
