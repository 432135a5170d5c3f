// An installed-fonts folder the test controls: FOLDER/installed, made
// empty and named by TORVEL_FONTS while the object lives, so that the
// fonts beside the test program never count; TORVEL_FONTS is as it was
// afterwards, whatever the test did.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tvtest {

struct InstalledFonts {
    std::filesystem::path path;
    std::optional<std::string> previous;

    explicit InstalledFonts(const std::filesystem::path& folder) : path(folder / "installed") {
        if (const char* value = std::getenv("TORVEL_FONTS")) previous = value;
        std::filesystem::create_directory(path);
        ::setenv("TORVEL_FONTS", path.c_str(), 1);
    }
    ~InstalledFonts() {
        if (previous) ::setenv("TORVEL_FONTS", previous->c_str(), 1);
        else ::unsetenv("TORVEL_FONTS");
    }
    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;
};

}  // namespace tvtest
