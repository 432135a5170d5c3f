// DOS-style names resolved on a case-sensitive file system, and what a
// name stands for: a file, a folder, its size, the same file.
#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "base/program_error.h"
#include "files/directory.h"

namespace tv {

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
// case. Empty when none does, and when several do: a name that matches
// none exactly and two or more in another case names none of them.
std::string find_ignoring_case(const std::string& dir, std::string_view component) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    int count = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (same_ignoring_case(entry, component) && ++count == 1) found = entry;
    }
    ::closedir(d);
    return count == 1 ? found : std::string();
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
        if (resolving && component != "." && component != ".." && !path_exists(path + component)) {
            std::string found = find_ignoring_case(dir, component);
            if (found.empty()) resolving = false;  // kept as given, and so is the rest
            else component = std::move(found);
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

bool name_matches_several(std::string_view name) {
    const std::size_t cut = name.find_last_of("/\\");
    const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
    if (last.empty() || last == "." || last == "..") return false;
    const std::string dir = cut == std::string_view::npos ? std::string() : resolve_path(name.substr(0, cut + 1));
    if (path_exists(dir + std::string(last))) return false;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    int count = 0;
    while (const dirent* e = ::readdir(d))
        if (same_ignoring_case(e->d_name, last)) ++count;
    ::closedir(d);
    return count > 1;
}

std::string special_file_kind(std::string_view name) {
    struct stat st;
    if (::stat(resolve_path(name).c_str(), &st) != 0) return {};
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return {};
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

}  // namespace tv
