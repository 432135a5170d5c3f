// Files as the program sees them: DOS-style names resolved on a
// case-sensitive file system, text read line by line with bounded memory,
// and every failure turned into the program's error code.
#include "platform/files.h"

#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/program_error.h"

#ifndef TORVEL_FONT_DIR
#define TORVEL_FONT_DIR ""
#endif

namespace tv {

int error_code_for_errno(int err) {
    switch (err) {
    case ENOENT: return 53;
    case ENOSPC: case EDQUOT: case EFBIG: return 61;
    case EMFILE: case ENFILE: return 67;
    case EACCES: case EROFS: case EPERM: case ETXTBSY: return 70;
    case ENOTDIR: case ELOOP: return 76;
    case ENAMETOOLONG: case EINVAL: return 64;
    case EIO: return 57;
    case EEXIST: return 58;
    case EISDIR: return 75;
    case ENXIO: case ENODEV: return 68;
    case ENOMEM: return 7;
    case EBUSY: return 71;
    default: return 57;
    }
}

void throw_errno(int err, int location) {
    throw ProgramError(error_code_for_errno(err), location,
                       "error " + std::to_string(error_code_for_errno(err)) + ": " +
                           std::strerror(err));
}

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && !(x < 128 && y < 128 && std::tolower(x) == std::tolower(y))) return false;
    }
    return true;
}

bool path_exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` that equals `component` without regard to letter
// case; the first in byte order when several do. Empty when none does.
std::string find_ignoring_case(const std::string& dir, std::string_view component) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (same_ignoring_case(entry, component) && (best.empty() || entry < best))
            best = entry;
    }
    ::closedir(d);
    return best;
}

}  // namespace

std::string resolve_path(std::string_view name) {
    if (name.empty()) return {};
    // "~/" at the start is the user's home folder.
    std::string expanded;
    if (name.front() == '~' && (name.size() == 1 || is_separator(name[1]))) {
        const std::string home = home_directory();
        if (!home.empty()) {
            expanded = home + std::string(name.substr(1));
            name = expanded;
        }
    }
    std::string path;
    if (is_separator(name.front())) path = "/";
    bool resolving = true;
    std::size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && is_separator(name[i])) ++i;
        std::size_t end = i;
        while (end < name.size() && !is_separator(name[end])) ++end;
        if (end == i) break;
        std::string component(name.substr(i, end - i));
        const std::string dir = path;
        if (!path.empty() && path.back() != '/') path += '/';
        if (resolving && component != "." && component != ".." &&
            !path_exists(path + component)) {
            std::string found = find_ignoring_case(dir, component);
            if (found.empty())
                resolving = false;  // kept as given, and so is the rest
            else
                component = std::move(found);
        }
        path += component;
        i = end;
    }
    if (is_separator(name.back()) && !path.empty() && path.back() != '/') path += '/';
    return path;
}

bool file_exists(std::string_view name) {
    struct stat st;
    return ::stat(resolve_path(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int check_readable_file(std::string_view name) {
    const std::string path = resolve_path(name);
    struct stat st;
    if (path.empty()) return ENOENT;
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return ENODEV;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

bool is_regular_file(std::string_view name) {
    struct stat st;
    return ::stat(resolve_path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_folder(std::string_view name) {
    // A name longer than any path cannot be a folder; checked first so a
    // long word costs no more than its length.
    if (name.size() > PATH_MAX) return false;
    struct stat st;
    // The name as it stands first: what resolving finds when it exists.
    if (::stat(std::string(name).c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    return ::stat(resolve_path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_file(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    const std::string pa(a);
    const std::string pb(b);
    struct stat sa, sb;
    const bool has_a = ::stat(pa.c_str(), &sa) == 0;
    const bool has_b = ::stat(pb.c_str(), &sb) == 0;
    if (has_a && has_b) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (has_a || has_b) return false;
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(pa, ec1), ec1);
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(pb, ec2), ec2);
    return !ec1 && !ec2 && ca == cb;
}

std::int64_t file_size(std::string_view name) {
    struct stat st;
    if (::stat(resolve_path(name).c_str(), &st) == 0) return st.st_size;
    if (errno == ENOENT || errno == ENOTDIR) return -1;
    throw_errno(errno);
}

void delete_file(std::string_view name) {
    if (::unlink(resolve_path(name).c_str()) != 0 && errno != ENOENT) throw_errno(errno);
}

namespace {

// Opens a resolved name for reading; the errno on failure, 0 on success.
// Only a regular file is opened: a folder is refused with EISDIR and
// anything else (a FIFO, a device, a socket) with EINVAL, a bad name. The
// open itself never waits: a FIFO without a writer would block it for
// ever, so it is opened without blocking and refused, and a regular file
// then reads with blocking as usual.
int open_for_reading(std::string_view name, int& fd, std::int64_t* size) {
    const std::string path = resolve_path(name);
    if (path.empty()) return ENOENT;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat st;
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = not_a_regular_file;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    if (err) {
        ::close(fd);
        fd = -1;
        return err;
    }
    if (size) *size = st.st_size;
    return 0;
}

}  // namespace

BinaryFile open_binary(std::string_view name) {
    BinaryFile f;
    if (const int err = open_for_reading(name, f.fd, &f.size)) throw_errno(err);
    return f;
}

std::size_t read_at(BinaryFile& f, std::int64_t offset, std::uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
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
    f = BinaryFile{};
}

// ---- Text files ----

namespace {

constexpr std::size_t text_buffer_size = 64 * 1024;
constexpr char ctrl_z = 26;

// Makes bytes available at r.pos; false when the file has no more. A
// Ctrl-Z ends the file: it and everything after it are dropped.
bool fill(TextReader& r) {
    if (r.pos < r.len) return true;
    if (r.eof) return false;
    const std::size_t size = r.block ? r.block : text_buffer_size;
    if (r.buffer.size() != size) r.buffer.resize(size);
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(r.buffer.size(), r.bytes_left));
    ssize_t got = 0;
    if (want > 0) {
        do got = ::read(r.fd, r.buffer.data(), want);
        while (got < 0 && errno == EINTR);
    }
    if (got < 0) throw_errno(errno);
    r.pos = 0;
    r.len = static_cast<std::size_t>(got);
    r.bytes_left -= r.len;
    if (got == 0) r.eof = true;
    return got > 0;
}

void end_at_ctrl_z(TextReader& r, std::size_t at) {
    r.len = at;
    r.eof = true;
}

}  // namespace

int open_text(TextReader& r, std::string_view name, std::uint64_t byte_limit) {
    close_text(r);
    r.bytes_left = byte_limit;
    r.line_limit = max_line_length;
    return open_for_reading(name, r.fd, nullptr);
}

bool at_end(TextReader& r) {
    if (r.fd < 0 || !fill(r)) return true;
    if (r.buffer[r.pos] == ctrl_z) {
        end_at_ctrl_z(r, r.pos);
        return true;
    }
    return false;
}

bool read_line(TextReader& r, std::string& line) {
    line.clear();
    if (at_end(r)) return false;
    while (fill(r)) {
        const char* start = r.buffer.data() + r.pos;
        const std::size_t avail = r.len - r.pos;
        const void* newline = std::memchr(start, '\n', avail);
        std::size_t n = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : avail;
        if (const void* z = std::memchr(start, ctrl_z, n)) n = static_cast<std::size_t>(static_cast<const char*>(z) - start);
        // One more than the longest line, for a CR that a LF may follow.
        if (line.size() + n > r.line_limit + 1) throw ProgramError(14);
        line.append(start, n);
        r.pos += n;
        if (n == avail) continue;
        if (start[n] == '\n')
            ++r.pos;
        else
            end_at_ctrl_z(r, r.pos);
        if (start[n] == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
        break;
    }
    if (line.size() > r.line_limit) throw ProgramError(14);
    return true;
}

std::string_view peek_text(TextReader& r, std::size_t n, bool& whole) {
    whole = true;
    if (r.fd < 0) return {};
    n = std::min(n, text_peek_limit);
    if (r.buffer.size() != text_buffer_size) {
        r.buffer.resize(text_buffer_size);
        r.pos = r.len = 0;
    }
    if (r.pos > 0) {
        std::memmove(r.buffer.data(), r.buffer.data() + r.pos, r.len - r.pos);
        r.len -= r.pos;
        r.pos = 0;
    }
    // A read may return less than asked: read on until the view is full.
    while (!r.eof && r.len < n) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(r.buffer.size() - r.len, r.bytes_left));
        ssize_t got = 0;
        if (want > 0) {
            do got = ::read(r.fd, r.buffer.data() + r.len, want);
            while (got < 0 && errno == EINTR);
        }
        if (got < 0) throw_errno(errno);
        if (got == 0) r.eof = true;
        r.len += static_cast<std::size_t>(got);
        r.bytes_left -= static_cast<std::uint64_t>(got);
    }
    std::string_view view(r.buffer.data(), r.len);
    if (const std::size_t z = view.find(ctrl_z); z != std::string_view::npos) return view.substr(0, z);
    whole = r.eof && view.size() <= n;
    return view.substr(0, n);
}

void close_text(TextReader& r) {
    if (r.fd >= 0) ::close(r.fd);
    r.fd = -1;
    r.buffer.clear();
    r.buffer.shrink_to_fit();
    r.pos = r.len = 0;
    r.eof = false;
    r.bytes_left = UINT64_MAX;
    r.block = 0;
}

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

// ---- Output files ----

OutputFile create_output(std::string_view name) {
    OutputFile f;
    const std::string path = resolve_path(name);
    // Opened without blocking, so a FIFO with no reader fails at once
    // (ENXIO) instead of waiting for one; written with blocking as usual.
    f.fd = ::open(path.empty() ? "" : path.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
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

// ---- Closing by role ----

namespace {
std::array<void (*)(), 16> closers{};
std::size_t closer_count = 0;
}  // namespace

void register_file_closer(void (*closer)()) {
    if (std::find(closers.begin(), closers.begin() + closer_count, closer) !=
        closers.begin() + closer_count)
        return;
    if (closer_count == closers.size()) throw std::logic_error("too many file closers");
    closers[closer_count++] = closer;
}

void close_all_files() {
    for (std::size_t i = 0; i < closer_count; ++i) closers[i]();
}

// ---- Folders ----

std::string current_directory() {
    std::string dir(256, '\0');
    while (::getcwd(dir.data(), dir.size()) == nullptr) {
        if (errno != ERANGE) throw_errno(errno);
        dir.resize(dir.size() * 2);
    }
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

std::string program_directory() {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    const std::string path(exe, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// The folders of fonts installed with the program: beside the executable
// (bin/../share/torvel/fonts, so an installed tree can be moved, and fonts/
// of the build folder), then the folder it was configured to be installed
// to.
std::vector<std::string> installed_font_dirs() {
    std::vector<std::string> dirs;
    const std::string program = program_directory();
    if (!program.empty()) {
        dirs.push_back(program + "/../share/torvel/fonts");
        dirs.push_back(program + "/fonts");
    }
    dirs.emplace_back(TORVEL_FONT_DIR);
    return dirs;
}

std::vector<std::string> font_folders() {
    const char* env = std::getenv("TORVEL_FONTS");
    return env && *env ? std::vector<std::string>{env} : installed_font_dirs();
}

std::string find_font_file(std::string_view file_name) {
    std::string here = resolve_path(file_name);
    if (file_exists(here)) return here;
    for (const std::string& dir : font_folders()) {
        if (dir.empty()) continue;
        std::string there = resolve_path(dir + "/" + std::string(file_name));
        if (file_exists(there)) return there;
    }
    return here;
}

}  // namespace tv
