// A fresh temporary folder that a test works in: the current directory
// while the object lives, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tvtest {

// The constructor remembers the current directory, lets mkdtemp make a folder no other run shares,
// and changes into it; the destructor goes back before removing it. Copying is deleted so only one
// object ever removes the folder.
struct TempDir {
    std::filesystem::path path;
    std::filesystem::path previous;
    TempDir() {
        previous = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvel-test-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX inside the buffer it is given, so the writable data
        // of tmpl is passed rather than a copy.
        path = ::mkdtemp(tmpl.data());
        std::filesystem::current_path(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code forms keep the destructor from throwing; owner_all is added back so the
        // folder itself can be emptied even if a test took its permissions away.
        std::filesystem::current_path(previous, ec);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// Binary and truncating, so the file holds exactly these bytes, whatever it held before.
inline void write_file(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tvtest
