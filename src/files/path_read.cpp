#include "files/path_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

namespace tv {

int read_regular_file(std::string_view path, std::size_t limit, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait.
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    if (!err && S_ISDIR(st.st_mode)) err = EISDIR;
    else if (!err && !S_ISREG(st.st_mode)) err = ENODEV;
    else if (!err && static_cast<std::uint64_t>(st.st_size) > limit) err = EFBIG;
    if (!err) {
        // Room for one byte more than the size: a file that grew since
        // the open is read on, and refused once it passes the limit.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t done = 0;
        for (;;) {
            if (done == bytes.size()) {
                if (done > limit) {
                    err = EFBIG;
                    break;
                }
                bytes.resize(std::min(limit + 1, 2 * done));
            }
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    if (err) bytes.clear();
    return err;
}

bool path_is_folder(std::string_view path) {
    struct stat st;
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace tv
