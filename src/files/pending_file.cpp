#include "files/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace tv {

namespace {

// The temporary name being written or given, for the signal handler;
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

std::string base_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The mode a new file gets from open(..., 0666) under the current umask.
int new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<int>(0666 & ~mask);
}

// Where the system shows an open descriptor as a path: the one way for a
// process without privileges to give an unnamed file a name.
std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The temporary names of `name`: ".NAME.torvel-" and six characters, a
// name of the program's own that a cleanup may take for one it left. The
// name is cut so that a temporary name is never too long where the name
// is not.
std::string temporary_prefix(const std::string& name) {
    return folder_of(name) + "/." + base_of(name).substr(0, 200) + ".torvel-";
}

bool is_temporary_of(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + 6 || !entry.starts_with(prefix)) return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of `name` that this user's killed processes
// left: regular files of this user that no living writer holds locked.
void remove_stale_temporaries(const std::string& name) {
    const std::string prefix = temporary_prefix(name);
    const std::string folder = folder_of(name);
    const std::string start = prefix.substr(folder.size() + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (is_temporary_of(entry->d_name, start)) stale.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    for (const std::string& path : stale) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// A file without a name in the folder of `name`, locked, or -1 with errno
// set where the file system (or a missing /proc) does not allow one.
int open_unnamed(const std::string& name, int mode) {
    if (!unnamed_files_allowed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = ::open(folder_of(name).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (::access(descriptor_path(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        errno = EOPNOTSUPP;
        return -1;
    }
    ::flock(fd, LOCK_EX);
    return fd;
}

// A new temporary file of `name`, locked; -1 with errno set.
int open_temporary(const std::string& name, std::string& temp) {
    for (;;) {
        temp = temporary_prefix(name) + "XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // A cleanup that removed it before the lock took leaves it without
        // a name: another is made.
        ::flock(fd, LOCK_EX);
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_nlink > 0) return fd;
        ::close(fd);
    }
}

// Whether an existing file may be replaced by a new one renamed over it:
// it is this user's own and has no other name (a new file would take it
// from its owner, or part it from its other names, where the shell writes
// it for them), and its folder takes new names and, when sticky, lets this
// user replace it.
bool replaceable(const std::string& name, const struct stat& file) {
    if (file.st_uid != ::geteuid() || file.st_nlink > 1) return false;
    const std::string folder = folder_of(name);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat dir;
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const uid_t me = ::geteuid();
    return !(dir.st_mode & S_ISVTX) || me == 0 || file.st_uid == me || dir.st_uid == me;
}

// Opens the file `name` itself for writing, following a link, emptied.
int open_in_place(PendingFile& f, int flags) {
    const int fd = ::open(f.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666);
    if (fd < 0) return -1;
    f.held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    f.in_place = true;
    return fd;
}

// The new file, without a name or under a temporary one; -1 with errno.
int open_new(PendingFile& f) {
    if (among_devices(f.name)) {
        errno = ENOENT;
        return -1;
    }
    int fd = open_unnamed(f.name, f.mode);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EPERM || errno == EROFS) return -1;
        // Only where temporary names are used can a killed run have left one.
        remove_stale_temporaries(f.name);
        fd = open_temporary(f.name, f.temp_name);
        if (fd < 0) {
            f.temp_name.clear();
            return -1;
        }
        set_partial(f.temp_name);
    }
    ::fchmod(fd, static_cast<mode_t>(f.mode));
    // One descriptor for the caller to write and close, this one to name
    // the file by afterwards.
    const int writer = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (writer < 0) {
        const int err = errno;
        ::close(fd);
        if (!f.temp_name.empty()) ::unlink(f.temp_name.c_str());
        f.temp_name.clear();
        set_partial({});
        errno = err;
        return -1;
    }
    f.held = fd;
    return writer;
}

// Names the unnamed file: straight away when the name is free; else under
// a temporary name first (locked, as the file is), renamed over the
// earlier file (a link cannot replace one).
int name_unnamed(PendingFile& f) {
    const std::string from = descriptor_path(f.held);
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, f.name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) return errno;
    for (int tries = 0; tries < 16; ++tries) {
        std::string temp = temporary_prefix(f.name) + "XXXXXX";
        // mkstemp's name, given up at once: the link takes it or finds it taken.
        const int probe = ::mkstemp(temp.data());
        if (probe < 0) return errno;
        ::close(probe);
        ::unlink(temp.c_str());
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

bool unnamed_files_allowed = true;

std::string missing_link_target(const std::string& name) {
    std::string path = name;
    // As the system does, at most 40 links in a row.
    for (int links = 0; links < 40; ++links) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? path : std::string();
        if (!S_ISLNK(st.st_mode)) return {};
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return {};
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : folder_of(path) + "/" + target;
    }
    return {};
}

bool writes_in_place(const std::string& name) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode) || !replaceable(name, st);
}

bool among_devices(const std::string& name) {
    char* real = ::realpath(folder_of(name).c_str(), nullptr);
    if (real == nullptr) return false;
    const std::string folder = real;
    std::free(real);
    const auto within = [&](std::string_view top) {
        return folder == top || (folder.starts_with(top) && folder[top.size()] == '/');
    };
    return within("/dev") && !within("/dev/shm");
}

int open_pending(PendingFile& f, const std::string& name) {
    drop_pending(f);
    f.name = name;
    f.mode = new_file_mode();
    struct stat link;
    if (::lstat(name.c_str(), &link) != 0) {
        if (errno != ENOENT) return -1;
        return open_new(f);
    }
    // A link, or something that is not a file: written as the shell
    // would, through the link, emptied first; a link to a name that is not
    // there makes no file among the devices.
    if (S_ISLNK(link.st_mode)) {
        if (const std::string target = missing_link_target(name); !target.empty() && among_devices(target)) {
            errno = ENOENT;
            return -1;
        }
        return open_in_place(f, O_CREAT | O_TRUNC);
    }
    if (!S_ISREG(link.st_mode)) return open_in_place(f, O_CREAT | O_TRUNC);
    // An existing file that this user may not write is refused as the
    // shell refuses it, though its folder might let it be replaced.
    const int probe = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return -1;
    ::close(probe);
    f.mode = static_cast<int>(link.st_mode & 07777);
    if (replaceable(name, link)) {
        const int fd = open_new(f);
        if (fd >= 0 || (errno != EACCES && errno != EPERM)) return fd;
    }
    return open_in_place(f, O_TRUNC);
}

int name_pending(PendingFile& f) {
    int err = 0;
    if (f.in_place) {
        // The name gone with its folder: the job went nowhere.
        struct stat st;
        if (::fstat(f.held, &st) == 0 && st.st_nlink == 0) err = ENOENT;
    } else if (!f.temp_name.empty()) {
        if (std::rename(f.temp_name.c_str(), f.name.c_str()) != 0) err = errno;
        else f.temp_name.clear();
    } else if (f.held >= 0) {
        err = name_unnamed(f);
    }
    drop_pending(f);
    return err;
}

void drop_pending(PendingFile& f) noexcept {
    if (!f.temp_name.empty()) ::unlink(f.temp_name.c_str());
    f.temp_name.clear();
    set_partial({});
    if (f.held >= 0) ::close(f.held);
    f.held = -1;
    f.in_place = false;
}

void remove_partial_pending_file() noexcept {
    if (partial_ready) ::unlink(partial_name);
}

}  // namespace tv
