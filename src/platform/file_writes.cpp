#include "platform/file_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// A temporary file of a whole-file write: ".NAME.torvel-XXXXXX" beside
// the file NAME it becomes. It is held open and locked until it is renamed
// into place or removed, so that only one a killed run left behind is
// unlocked: the cleanup of the next write removes those alone.
constexpr std::string_view temporary_infix = ".torvel-";
constexpr std::size_t temporary_tail = 6;  // the characters mkstemp fills in

struct Temporary {
    std::string name;
    int fd = -1;
};

// Closes the temporary file, removing it first unless it was renamed.
void release(Temporary& t, bool remove) {
    if (remove) ::unlink(t.name.c_str());
    ::close(t.fd);
    t.fd = -1;
}

bool is_temporary_name(std::string_view name) {
    const std::size_t infix = name.rfind(temporary_infix);
    return name.size() > 1 && name[0] == '.' && infix != std::string_view::npos && infix > 1 &&
           name.size() == infix + temporary_infix.size() + temporary_tail;
}

// Removes the temporary files of whole-file writes that no run holds any
// longer (a run that was killed between writing one and renaming it) from
// the folder `folder` ("" the current one). A file that cannot be removed
// stays: its write will be cleaned up another time.
void remove_left_temporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (is_temporary_name(entry->d_name)) names.push_back(folder + entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(name.c_str());
        ::close(fd);
    }
}

// Writes `bytes` to a new temporary file in the folder of `path`, after
// removing those that killed runs left there. Nothing is left behind when
// this fails.
Temporary write_temporary(const std::string& path, std::string_view bytes) {
    const std::string folder = folder_of(path);
    remove_left_temporaries(folder);
    Temporary t;
    for (;;) {
        t.name = folder + "." + path.substr(folder.size()) + std::string(temporary_infix) + "XXXXXX";
        t.fd = ::mkostemp(t.name.data(), O_CLOEXEC);
        if (t.fd < 0) throw_errno(errno);
        // Locked at once (where the file system has locks; where it has
        // none, no cleanup can lock it either). A cleanup that removed it
        // before the lock took leaves it without a name: another is made.
        ::flock(t.fd, LOCK_EX);
        struct stat st;
        if (::fstat(t.fd, &st) != 0 || st.st_nlink > 0) break;
        ::close(t.fd);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int err = ::fchmod(t.fd, 0666 & ~mask) == 0 ? 0 : errno;
    if (!err) err = put_bytes(t.fd, 0, bytes.data(), bytes.size());
    // A disk that fills only when the data reaches it reports it here.
    if (!err && ::fsync(t.fd) != 0) err = errno;
    if (err) {
        release(t, true);
        throw_errno(err);
    }
    return t;
}

// Renames the temporary file over `path`; on failure it is removed.
void put_in_place(Temporary& t, const std::string& path) {
    if (::rename(t.name.c_str(), path.c_str()) != 0) {
        const int err = errno;
        release(t, true);
        throw_errno(err);
    }
    release(t, false);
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

void write_whole_file(std::string_view name, std::string_view bytes) { write_whole_path(resolve_path(name), bytes); }

void write_whole_path(const std::string& path, std::string_view bytes) {
    check_replaceable(path);
    Temporary t = write_temporary(path, bytes);
    put_in_place(t, path);
}

void write_into_open_file(int fd, std::int64_t offset, std::string_view bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0) throw_errno(errno);
    // The old bytes that the write covers, to put back if it fails.
    const std::int64_t old_size = st.st_size;
    const std::int64_t overlap_end = std::min<std::int64_t>(old_size, offset + static_cast<std::int64_t>(bytes.size()));
    std::vector<char> old_bytes;
    if (overlap_end > offset) {
        old_bytes.resize(static_cast<std::size_t>(overlap_end - offset));
        const ssize_t got = ::pread(fd, old_bytes.data(), old_bytes.size(), offset);
        if (got != static_cast<ssize_t>(old_bytes.size())) throw_errno(got < 0 ? errno : EIO);
    }
    const int err = put_bytes(fd, offset, bytes.data(), bytes.size());
    if (!err) return;
    // Bytes that already stood on disk need no new room to go back.
    if (::ftruncate(fd, old_size) == 0 && !old_bytes.empty()) {
        const std::int64_t budget = write_budget;
        write_budget = -1;
        put_bytes(fd, offset, old_bytes.data(), old_bytes.size());
        write_budget = budget;
    }
    throw_errno(err);
}

void write_into_file(std::string_view name, std::int64_t offset, std::string_view bytes) {
    const std::string path = resolve_path(name);
    remove_left_temporaries(folder_of(path));
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw_errno(errno);
    try {
        write_into_open_file(fd, offset, bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR) throw_errno(errno);
}

void (*between_replace_steps)(int step) = nullptr;

int replace_keeping_old_locked(std::string_view name, std::string_view old_name, std::string_view bytes) {
    const std::string path = resolve_path(name);
    const std::string old_path = resolve_path(old_name);
    check_replaceable(path);
    check_replaceable(old_path);
    Temporary fresh = write_temporary(path, bytes);
    if (between_replace_steps) between_replace_steps(1);
    // The file stays in place under its name throughout: a copy of it
    // becomes the old file, then the new contents are renamed over it.
    try {
        Temporary copy = write_temporary(old_path, read_whole_file(path));
        put_in_place(copy, old_path);
    } catch (...) {
        release(fresh, true);
        throw;
    }
    if (between_replace_steps) between_replace_steps(2);
    if (::rename(fresh.name.c_str(), path.c_str()) != 0) {
        const int err = errno;
        release(fresh, true);
        throw_errno(err);
    }
    return fresh.fd;
}

void replace_keeping_old(std::string_view name, std::string_view old_name, std::string_view bytes) {
    ::close(replace_keeping_old_locked(name, old_name, bytes));
}

int create_locked(std::string_view name, std::string_view bytes) {
    const std::string path = resolve_path(name);
    Temporary t = write_temporary(path, bytes);
    // Named only where no file has the name yet: a file another run made
    // meanwhile is never replaced.
    if (::renameat2(AT_FDCWD, t.name.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // A file system without it: a second link fails the same way.
            err = ::link(t.name.c_str(), path.c_str()) == 0 ? 0 : errno;
            if (err == 0) {
                ::unlink(t.name.c_str());
                return t.fd;
            }
        }
        release(t, true);
        throw_errno(err);
    }
    return t.fd;
}

std::string make_temporary_folder(const std::string& prefix) {
    std::string name = prefix + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) throw_errno(errno);
    return name;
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
