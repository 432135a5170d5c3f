/*
 * Reads a folder with opendir and readdir, matching names upper-cased against an extension, and
 * finds the user's home folder.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"

namespace tv {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// True for a regular file, or a link to one.
bool is_regular(const std::string& folder, const dirent* entry) {
    // DT_REG settles it without a stat; links and file systems reporting DT_UNKNOWN need stat,
    // which follows the link.
    if (entry->d_type == DT_REG) return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    struct stat st;
    return ::stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> find_files(std::string_view folder, std::string_view extension,
                                    std::size_t limit) {
    std::vector<std::string> names;
    const std::string path = folder.empty() ? std::string(".") : resolve_path(folder);
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return names;
    // With extension "prn", wanted is ".PRN", and "q3.prn" yields the base "Q3".
    const std::string wanted = "." + upper(extension);
    // Entries past the limit are never read.
    while (names.size() < limit) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        const std::string name = upper(entry->d_name);
        // A name no longer than wanted, such as ".PRN", would leave an empty base.
        if (name.size() <= wanted.size() || !name.ends_with(wanted)) continue;
        const std::string base = name.substr(0, name.size() - wanted.size());
        if (base.size() > 8 || base.find('.') != std::string::npos) continue;
        // Names that differ only in case, "q3.prn" and "Q3.PRN", give the same base; the first one
        // listed is kept.
        if (std::find(names.begin(), names.end(), base) != names.end()) continue;
        if (!is_regular(path, entry)) continue;
        names.push_back(base);
    }
    ::closedir(dir);
    return names;
}

std::string home_directory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

}  // namespace tv
