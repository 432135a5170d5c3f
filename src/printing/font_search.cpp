// The font search: the current folder, then the fonts' folders.
#include "printing/font_search.h"

#include "files/files.h"

namespace tv {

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
