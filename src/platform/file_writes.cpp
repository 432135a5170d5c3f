#include "platform/file_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/program_error.h"

namespace tv {

std::int64_t write_budget = -1;

namespace {

// Puts `n` bytes at `offset` of `fd`, within the write budget; 0, or the
// errno of the failure (ENOSPC once the budget runs out).
int put_bytes(int fd, std::int64_t offset, const char* data, std::size_t n) {
    std::size_t allowed = n;
    bool cut = false;
    if (write_budget >= 0 && static_cast<std::int64_t>(n) > write_budget) {
        allowed = static_cast<std::size_t>(write_budget);
        cut = true;
    }
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t put = ::pwrite(fd, data + done, allowed - done, offset + static_cast<std::int64_t>(done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (put == 0) return ENOSPC;
        done += static_cast<std::size_t>(put);
        if (write_budget >= 0) write_budget -= put;
    }
    return cut ? ENOSPC : 0;
}

// The folder part of a resolved path, with its separator ("" for the
// current folder).
std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Refuses a destination that exists and is not a regular file: renaming
// over a folder, a device or a link would replace something that is not
// a font.
void check_replaceable(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        throw_errno(errno);
    }
    if (!S_ISREG(st.st_mode)) throw ProgramError(75, 0, "error 75: " + path + " is not a regular file");
}

// Writes `bytes` to a new temporary file in the folder of `path`; its
// name. Nothing is left behind when this fails.
std::string write_temporary(const std::string& path, std::string_view bytes) {
    const std::string base = path.substr(folder_of(path).size());
    std::string name = folder_of(path) + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw_errno(errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int err = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    if (!err) err = put_bytes(fd, 0, bytes.data(), bytes.size());
    // A disk that fills only when the data reaches it reports it here.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
    if (err) {
        ::unlink(name.c_str());
        throw_errno(err);
    }
    return name;
}

}  // namespace

std::string read_whole_file(std::string_view name) {
    BinaryFile f = open_binary(name);
    std::string bytes(static_cast<std::size_t>(f.size), '\0');
    const std::size_t got = read_at(f, 0, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    close_file(f);
    bytes.resize(got);
    return bytes;
}

void write_whole_file(std::string_view name, std::string_view bytes) {
    const std::string path = resolve_path(name);
    check_replaceable(path);
    const std::string temporary = write_temporary(path, bytes);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        throw_errno(err);
    }
}

void write_into_file(std::string_view name, std::int64_t offset, std::string_view bytes) {
    const std::string path = resolve_path(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw_errno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw_errno(err);
    }
    // The old bytes that the write covers, to put back if it fails.
    const std::int64_t old_size = st.st_size;
    const std::int64_t overlap_end = std::min<std::int64_t>(old_size, offset + static_cast<std::int64_t>(bytes.size()));
    std::vector<char> old_bytes;
    if (overlap_end > offset) {
        old_bytes.resize(static_cast<std::size_t>(overlap_end - offset));
        const ssize_t got = ::pread(fd, old_bytes.data(), old_bytes.size(), offset);
        if (got != static_cast<ssize_t>(old_bytes.size())) {
            const int err = got < 0 ? errno : EIO;
            ::close(fd);
            throw_errno(err);
        }
    }
    int err = put_bytes(fd, offset, bytes.data(), bytes.size());
    if (err) {
        // Bytes that already stood on disk need no new room to go back.
        if (::ftruncate(fd, old_size) == 0 && !old_bytes.empty()) {
            const std::int64_t budget = write_budget;
            write_budget = -1;
            put_bytes(fd, offset, old_bytes.data(), old_bytes.size());
            write_budget = budget;
        }
    }
    if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
    if (err) throw_errno(err);
}

void replace_keeping_old(std::string_view name, std::string_view old_name, std::string_view bytes) {
    const std::string path = resolve_path(name);
    const std::string old_path = resolve_path(old_name);
    check_replaceable(path);
    check_replaceable(old_path);
    const std::string temporary = write_temporary(path, bytes);
    // From here on the file exists whole under one name or the other.
    if (::rename(path.c_str(), old_path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        throw_errno(err);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::rename(old_path.c_str(), path.c_str());
        ::unlink(temporary.c_str());
        throw_errno(err);
    }
}

bool current_folder_is_installed_fonts() {
    struct stat here;
    if (::stat(".", &here) != 0) return false;
    for (const std::string& dir : installed_font_dirs()) {
        struct stat there;
        if (!dir.empty() && ::stat(dir.c_str(), &there) == 0 && there.st_dev == here.st_dev &&
            there.st_ino == here.st_ino)
            return true;
    }
    return false;
}

}  // namespace tv
