// Work folders made for one run, and the files moved out of them.
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/file_writes.h"
#include "files/files.h"

namespace tv {

void remove_temporary_folder(const std::string& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void rename_file(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) throw_errno(errno);
}

}  // namespace tv
