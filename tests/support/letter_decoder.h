// A letter of a font file's bytes as a picture: one line a row, from the
// top, '#' a dot and '.' none.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fontformat/font_format.h"

namespace tvtest {

inline std::vector<std::string> letter(const std::string& file, const tv::FontDims& d, int code) {
    const auto record = static_cast<std::size_t>(tv::record_length(d));
    const auto cells = static_cast<std::size_t>(tv::letter_cells(d));
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < static_cast<std::size_t>(tv::letter_rows(d)); ++r) {
        std::string line;
        for (std::size_t c = 0; c < cells; ++c)
            line += file.at(static_cast<std::size_t>(code - 32) * record + r * (cells + 2) + c) == 'B' ? '#' : '.';
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tvtest
