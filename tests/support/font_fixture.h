// Builds font files for tests: the header record and letter records from
// pictures of rows ("B" for a dot).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tvtest {

struct FontPicture {
    FontPicture(int cap_h, int cap_w, int space, int lower_h, int desc)
        : cap_height(cap_h), cap_width(cap_w), spacing(space), lower_height(lower_h), descender(desc) {}
    int cap_height, cap_width, spacing, lower_height, descender;
    bool right_justified_header = false;
    // Letter pictures by character code; each row W characters.
    std::map<int, std::vector<std::string>> letters;
    // Records after the header: codes 33 .. last_code.
    int last_code = 126;
};

inline std::string header_field(int value, bool right) {
    std::string digits = std::to_string(value);
    std::string field =
        right ? std::string(4 - digits.size(), ' ') + digits : digits + std::string(4 - digits.size(), ' ');
    return field;
}

inline std::string font_bytes(const FontPicture& f) {
    const int h = f.cap_height + f.descender;
    const int w = f.cap_width + f.spacing;
    const std::size_t length = static_cast<std::size_t>((w + 2) * h);
    std::string out;
    for (int v : {f.cap_height, f.cap_width, f.spacing, f.lower_height, f.descender})
        out += header_field(v, f.right_justified_header);
    out.resize(length, ' ');
    for (int code = 33; code <= f.last_code; ++code) {
        const auto it = f.letters.find(code);
        for (int r = 0; r < h; ++r) {
            std::string row(static_cast<std::size_t>(w), ' ');
            if (it != f.letters.end() && r < static_cast<int>(it->second.size()))
                row = (it->second[static_cast<std::size_t>(r)] + std::string(static_cast<std::size_t>(w), ' '))
                          .substr(0, static_cast<std::size_t>(w));
            out += row + "\r\n";
        }
    }
    return out;
}

}  // namespace tvtest
