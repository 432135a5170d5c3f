// The program's folders and the fonts' folders.
#include "files/files.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifndef TORVEL_FONT_DIR
#define TORVEL_FONT_DIR ""
#endif

namespace tv {

std::string current_directory() {
    std::string dir(256, '\0');
    while (::getcwd(dir.data(), dir.size()) == nullptr) {
        if (errno != ERANGE) throw_errno(errno);
        dir.resize(dir.size() * 2);
    }
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

void change_directory(const std::string& path) {
    if (::chdir(path.c_str()) != 0) throw_errno(errno);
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

}  // namespace tv
