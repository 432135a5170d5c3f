#include "preview/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include "preview/preview.h"

namespace tv::preview {

namespace {

// The temporary name being written or given, for remove_partial_output;
// `ready` is clear while it changes.
char partial_name[4096];
volatile std::sig_atomic_t partial_ready = 0;

void set_partial(const std::string& name) {
    partial_ready = 0;
    const std::size_t n = std::min(name.size(), sizeof partial_name - 1);
    std::memcpy(partial_name, name.data(), n);
    partial_name[n] = '\0';
    partial_ready = !name.empty() && n == name.size();
}

std::string folder_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Where the system shows an open descriptor as a path: the one way for a
// process without privileges to give an unnamed file a name.
std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in the folder that `name` is in, or -1 where the
// file system (or a missing /proc) does not allow one.
int open_unnamed(const std::string& name) {
    const int fd = ::open(folder_of(name).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::access(descriptor_path(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A name beside `name` with a random middle, which nothing is likely to have.
std::string temporary_name(const std::string& name) {
    std::random_device random;
    char middle[20];
    std::snprintf(middle, sizeof middle, "%08x%04x", random(), random() & 0xFFFFu);
    return name + "." + middle + ".part";
}

// Names the unnamed file: straight away when the name is free; else under
// a temporary name first, renamed over the earlier file (a link cannot
// replace one).
int name_unnamed(PendingFile& f) {
    const std::string from = descriptor_path(f.unnamed);
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, f.name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) return errno;
    for (int tries = 0; tries < 16; ++tries) {
        const std::string temp = temporary_name(f.name);
        set_partial(temp);
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const int err = errno;
            set_partial({});
            if (err == EEXIST) continue;
            return err;
        }
        const int err = std::rename(temp.c_str(), f.name.c_str()) == 0 ? 0 : errno;
        if (err) ::unlink(temp.c_str());
        set_partial({});
        return err;
    }
    return EEXIST;
}

}  // namespace

int open_pending(PendingFile& f, const std::string& name) {
    drop_pending(f);
    f.name = name;
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int unnamed = open_unnamed(name);
    if (unnamed >= 0) {
        // One descriptor for the caller to write and close, this one to
        // name the file by afterwards.
        const int fd = ::fcntl(unnamed, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            const int err = errno;
            ::close(unnamed);
            errno = err;
            return -1;
        }
        f.unnamed = unnamed;
        return fd;
    }
    f.temp_name = name + ".XXXXXX.part";
    const int fd = ::mkostemps(f.temp_name.data(), 5, O_CLOEXEC);
    if (fd < 0) {
        f.temp_name.clear();
        return -1;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    set_partial(f.temp_name);
    return fd;
}

int name_pending(PendingFile& f) {
    int err = 0;
    if (f.unnamed >= 0) {
        err = name_unnamed(f);
    } else if (!f.temp_name.empty()) {
        if (std::rename(f.temp_name.c_str(), f.name.c_str()) != 0) err = errno;
        else f.temp_name.clear();
    }
    drop_pending(f);
    return err;
}

void drop_pending(PendingFile& f) noexcept {
    if (f.unnamed >= 0) ::close(f.unnamed);
    f.unnamed = -1;
    if (!f.temp_name.empty()) ::unlink(f.temp_name.c_str());
    f.temp_name.clear();
    set_partial({});
}

void remove_partial_output() noexcept {
    if (partial_ready) ::unlink(partial_name);
}

}  // namespace tv::preview
