/*
 * Keeps a PNG job's sheets in its own work folder inside the target folder until the job is whole,
 * then moves them into place. open_sheet_folder makes the folder, refuses earlier sheets this user
 * cannot write, clears work folders left by dead jobs, and makes and locks a fresh work folder.
 * Sheets are written under sheet_work_path; settle_sheet_folder moves them out under their final
 * names and unlinks earlier sheets not made now. drop_sheet_folder removes the work folder and
 * releases the lock that tells other jobs it is in use.
 */
#include "preview/sheet_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "platform/pending_file.h"
#include "preview/preview.h"

namespace tv::preview {

namespace {

// A work folder's name is this prefix plus the six characters mkdtemp fills in, which is the shape
// is_work_name matches.
constexpr std::string_view work_prefix = ".SHEETS.";

[[noreturn]] void fail(const std::string& what, const std::string& name, int err) {
    // An err of 0 is reported as EIO, and the last argument is true only for failures to create.
    throw OutputError("Cannot " + what + " " + name + ": " + std::strerror(err ? err : EIO), err, what == "create");
}

// SHEET, digits, .PNG: a sheet of this job or an earlier one.
bool is_sheet_name(std::string_view name) {
    // Ten characters at least leaves one digit or more between "SHEET" and ".PNG", so "SHEET.PNG"
    // is refused.
    if (name.size() < 10 || !name.starts_with("SHEET") || !name.ends_with(".PNG")) return false;
    return std::all_of(name.begin() + 5, name.end() - 4,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool is_work_name(std::string_view name) {
    return name.size() == work_prefix.size() + 6 && name.starts_with(work_prefix);
}

std::vector<std::string> entries(const std::string& path, bool (*wanted)(std::string_view)) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    // A folder that cannot be opened gives no names, so callers then check or remove nothing.
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir))
        if (wanted(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// Removes a work folder and the sheets in it (nothing else is made there).
void remove_work(const std::string& work) {
    for (const std::string& name : entries(work, is_sheet_name)) ::unlink((work + "/" + name).c_str());
    ::rmdir(work.c_str());
}

// Removes the work folders of this user that no living renderer holds.
void remove_stale_work(const std::string& path) {
    for (const std::string& name : entries(path, is_work_name)) {
        const std::string work = path + "/" + name;
        // Links are not followed, and a work folder is removed only when this user owns it and the
        // non-blocking lock is granted, meaning no running job still holds it.
        const int fd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) remove_work(work);
        ::close(fd);
    }
}

// Copies the drawn sheet into the file `to` names (a link's), emptied first.
int copy_in_place(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    int err = out < 0 ? errno : 0;
    char buffer[1 << 16];
    while (!err) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        // An interrupted read is retried, and a read of 0 ends the copy without error.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            err = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && !err;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put > 0) done += put;
            else if (put < 0 && errno != EINTR) err = errno;
            else if (put == 0) err = ENOSPC;
        }
    }
    ::close(in);
    // A failure to close is kept only when nothing failed earlier.
    if (out >= 0 && ::close(out) != 0 && !err && errno != EINTR) err = errno;
    return err;
}

}  // namespace

std::string sheet_name(int number, int sheets) {
    // With sheets 1234 the names take four digits (SHEET0007.PNG); with sheets 0, the default,
    // they take three, as the work folder's names do.
    const int digits = std::max(3, static_cast<int>(std::to_string(sheets).size()));
    char name[32];
    std::snprintf(name, sizeof name, "SHEET%0*d.PNG", digits, number);
    return name;
}

std::string sheet_work_path(const SheetFolder& folder, int number) { return folder.work + "/" + sheet_name(number); }

void open_sheet_folder(SheetFolder& folder, const std::string& path) {
    // Dropping first clears any work folder and lock the struct still holds from an earlier job.
    drop_sheet_folder(folder);
    folder.path = path;
    if (among_devices(path)) fail("create", path, ENOENT);
    // The folder alone: a missing folder above it is a mistake in the name.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) fail("create", path, errno);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) fail("create", path, errno);
    if (!S_ISDIR(st.st_mode)) fail("create", path, ENOTDIR);
    // A sheet of an earlier job is replaced or removed only as the shell
    // would write it: one this user may not write is refused before a
    // sheet is drawn.
    for (const std::string& name : entries(path, is_sheet_name)) {
        const std::string sheet = path + "/" + name;
        if (::faccessat(AT_FDCWD, sheet.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) fail("write", sheet, errno);
    }
    remove_stale_work(path);
    std::string work = path + "/" + std::string(work_prefix) + "XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, so work then holds the real name.
    if (::mkdtemp(work.data()) == nullptr) fail("create", path, errno);
    folder.lock = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.lock < 0) {
        const int err = errno;
        ::rmdir(work.c_str());
        fail("create", path, err);
    }
    ::flock(folder.lock, LOCK_EX);
    folder.work = work;
}

void settle_sheet_folder(SheetFolder& folder) {
    std::set<std::string> made;
    for (int number = 1; number <= folder.sheets; ++number) {
        // Drawn under three digits at least; named for the job's count.
        const std::string name = sheet_name(number, folder.sheets);
        // Work files carry three digits at least; in a job of 1500 sheets SHEET007.PNG is moved to
        // SHEET0007.PNG.
        const std::string from = folder.work + "/" + sheet_name(number);
        const std::string to = folder.path + "/" + name;
        const int err = writes_in_place(to)                          ? copy_in_place(from, to)
                        : std::rename(from.c_str(), to.c_str()) == 0 ? 0
                                                                     : errno;
        // A failure throws before the sweep below, so earlier sheets not yet replaced stay.
        if (err) fail("create", to, err);
        made.insert(name);
    }
    // Only after every sheet is in place are earlier SHEET files this job did not make unlinked,
    // such as a SHEET012.PNG when this job wrote eleven.
    for (const std::string& name : entries(folder.path, is_sheet_name))
        if (!made.contains(name)) ::unlink((folder.path + "/" + name).c_str());
    drop_sheet_folder(folder);
}

void drop_sheet_folder(SheetFolder& folder) noexcept {
    if (!folder.work.empty()) remove_work(folder.work);
    folder.work.clear();
    if (folder.lock >= 0) ::close(folder.lock);
    folder.lock = -1;
    // The count is reset, so a dropped folder settles no sheets.
    folder.sheets = 0;
}

}  // namespace tv::preview
