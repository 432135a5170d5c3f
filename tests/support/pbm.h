// Portable bitmaps (P4), as ghostscript's pbmraw device writes a PDF page,
// read back for the tests that look at what a PDF viewer paints.
#pragma once

#include <cstddef>
#include <regex>
#include <string>
#include <vector>

namespace tvtest {

// A portable bitmap (P4) read back: 1 is black. Empty when unreadable.
inline std::vector<bool> read_pbm(const std::string& bytes, int& width, int& height) {
    std::smatch m;
    if (!std::regex_search(bytes, m, std::regex("^P4\\s+(?:#[^\n]*\n\\s*)*(\\d+)\\s+(\\d+)\\s"))) return {};
    width = std::stoi(m[1]);
    height = std::stoi(m[2]);
    const std::size_t row_bytes = std::size_t(width + 7) / 8;
    const std::size_t at = std::size_t(m.length(0));
    if (bytes.size() < at + row_bytes * std::size_t(height)) return {};
    std::vector<bool> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                (static_cast<unsigned char>(bytes[at + std::size_t(y) * row_bytes + std::size_t(x / 8)]) >>
                 (7 - x % 8)) &
                1;
    return pixels;
}

}  // namespace tvtest
