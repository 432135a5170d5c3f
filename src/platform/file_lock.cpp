#include "platform/file_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/program_error.h"

namespace tv {

namespace {

// The first `n` bytes of an open file (fewer when it is shorter).
std::string head_of(int fd, std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, bytes.data() + done, n - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw_errno(errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

// Notes what the held file now is: its identity, length and first bytes.
void remember(HeldFile& f) {
    struct stat st;
    if (::fstat(f.fd, &st) != 0) throw_errno(errno);
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.head = head_of(f.fd, f.head_length);
}

// Takes the lock of a file just opened; false when another holds it. A
// file system without locks leaves the identity checks alone to guard it.
bool take_lock(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK;
}

// Refuses a write with the reason the file may not be written.
void check_writable(const HeldFile& f) {
    if (const std::string fault = held_file_fault(f); !fault.empty())
        throw ProgramError(file_held_elsewhere, 0, f.name + " " + fault + ": not saved.");
}

// A user's name for a uid, or the number when it has none.
std::string user_name(uid_t uid) {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr) return found->pw_name;
    return std::to_string(uid);
}

}  // namespace

HeldFile hold_file(std::string_view name, std::size_t head_length) {
    HeldFile f;
    f.name = std::string(name);
    f.path = resolve_path(name);
    f.head_length = head_length;
    f.fd = ::open(f.path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (f.fd < 0) throw_errno(errno);
    try {
        struct stat st;
        if (::fstat(f.fd, &st) != 0) throw_errno(errno);
        if (!S_ISREG(st.st_mode)) throw_errno(not_a_regular_file);
        f.locked = take_lock(f.fd);
        remember(f);
        if (!f.locked) f.holder = lock_holder(f.device, f.inode);
    } catch (...) {
        release_file(f);
        throw;
    }
    return f;
}

HeldFile hold_new_file(std::string_view name, std::string_view bytes, std::size_t head_length) {
    HeldFile f;
    f.name = std::string(name);
    f.path = resolve_path(name);
    f.head_length = head_length;
    f.fd = create_locked(name, bytes);
    f.locked = true;
    try {
        remember(f);
    } catch (...) {
        release_file(f);
        throw;
    }
    return f;
}

void release_file(HeldFile& f) {
    if (f.fd >= 0) ::close(f.fd);  // the lock goes with the last descriptor
    f = HeldFile{};
}

std::string lock_holder(std::uint64_t device, std::uint64_t inode) {
    std::ifstream locks("/proc/locks");
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", ::major(device), ::minor(device),
                  static_cast<unsigned long long>(inode));
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:4060 0 EOF"; a waiter's
        // line has "->" after the number.
        std::istringstream fields(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        if (!(fields >> number >> kind >> mode >> access >> pid >> where) || kind == "->") continue;
        if (where != wanted) continue;
        struct stat st;
        const std::string proc = "/proc/" + std::to_string(pid);
        if (pid <= 0 || ::stat(proc.c_str(), &st) != 0) return {};
        return user_name(st.st_uid) + ", process " + std::to_string(pid);
    }
    return {};
}

std::string held_file_fault(const HeldFile& f) {
    if (f.fd < 0) return "is not open";
    if (!f.locked) return "is open to look only";
    struct stat named;
    if (::stat(f.path.c_str(), &named) != 0) return "was removed since it was opened";
    if (named.st_dev != f.device || named.st_ino != f.inode) return "was replaced since it was opened";
    struct stat st;
    if (::fstat(f.fd, &st) != 0) throw_errno(errno);
    if (st.st_size != f.size) return "changed length since it was opened";
    if (head_of(f.fd, f.head_length) != f.head) return "was rewritten since it was opened";
    return {};
}

void write_into_held(HeldFile& f, std::int64_t offset, std::string_view bytes) {
    check_writable(f);
    // A write that fails puts the file back as it was, as it is remembered.
    write_into_open_file(f.fd, offset, bytes);
    remember(f);
}

void replace_held_keeping_old(HeldFile& f, std::string_view old_name, std::string_view bytes) {
    check_writable(f);
    const int fd = replace_keeping_old_locked(f.name, old_name, bytes);
    ::close(f.fd);
    f.fd = fd;
    remember(f);
}

}  // namespace tv
