// Whole files written from the start.
#include "files/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tv {

OutputFile create_output(std::string_view name) {
    OutputFile f;
    const std::string path = resolve_path(name);
    // Opened without blocking, so a FIFO with no reader fails at once
    // (ENXIO) instead of waiting for one; written with blocking as usual.
    f.fd = ::open(path.empty() ? "" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                  0644);
    if (f.fd < 0) throw_errno(errno);
    if (::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(f.fd);
        throw_errno(err);
    }
    return f;
}

void write_output(OutputFile& f, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw_errno(errno);
        }
        if (put == 0) throw_errno(ENOSPC);
        done += static_cast<std::size_t>(put);
    }
}

void close_output(OutputFile& f) {
    if (f.fd < 0) return;
    const int fd = f.fd;
    f.fd = -1;
    // A full disk on a network file system may show only here.
    if (::close(fd) != 0 && errno != EINTR) throw_errno(errno);
}

}  // namespace tv
