// The file readers over bytes held in memory: an anonymous in-memory
// file, so nothing touches the disk.
#include "files/files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/program_error.h"

namespace tv {

namespace {

// An anonymous in-memory file holding `bytes`, positioned at its start.
int memory_file(std::string_view bytes) {
    const int fd = ::memfd_create("torvel", MFD_CLOEXEC);
    if (fd < 0) throw_errno(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            const int err = put < 0 ? errno : ENOSPC;
            ::close(fd);
            throw_errno(err);
        }
        done += static_cast<std::size_t>(put);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        const int err = errno;
        ::close(fd);
        throw_errno(err);
    }
    return fd;
}

}  // namespace

BinaryFile binary_from_bytes(std::string_view bytes) {
    BinaryFile f;
    f.fd = memory_file(bytes);
    f.size = static_cast<std::int64_t>(bytes.size());
    return f;
}

void text_from_bytes(TextReader& r, std::string_view bytes, std::size_t block) {
    close_text(r);
    r.fd = memory_file(bytes);
    r.block = block;
}

}  // namespace tv
