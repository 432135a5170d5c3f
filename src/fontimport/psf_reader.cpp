#include <algorithm>
#include <cstdint>

#include "charset/cp437.h"
#include "fontimport/source_font.h"

namespace tvfont {

namespace {

std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    if (at + 4 > b.size()) throw ImportError("is a damaged PSF file (it ends early)");
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The characters of each glyph from the Unicode table at `at` (PSF 2:
// UTF-8, each glyph's list ended by 0xFF; PSF 1: 16-bit values ended by
// 0xFFFF). Sequences of several characters (after 0xFE / 0xFFFE) are
// skipped.
std::vector<std::vector<char32_t>> unicode_table(const std::vector<unsigned char>& b, std::size_t at, std::size_t count,
                                                 bool psf2) {
    std::vector<std::vector<char32_t>> table(count);
    for (std::size_t g = 0; g < count && at < b.size(); ++g) {
        bool in_sequence = false;
        while (at < b.size()) {
            char32_t c;
            if (psf2) {
                const unsigned char lead = b[at];
                if (lead == 0xFF) {
                    ++at;
                    break;
                }
                if (lead == 0xFE) {
                    in_sequence = true;
                    ++at;
                    continue;
                }
                int n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                c = n == 1 ? lead : lead & (0x7F >> n);
                for (int k = 1; k < n && at + static_cast<std::size_t>(k) < b.size(); ++k)
                    c = c << 6 | (b[at + static_cast<std::size_t>(k)] & 0x3F);
                at += static_cast<std::size_t>(n);
            } else {
                if (at + 2 > b.size()) break;
                c = static_cast<char32_t>(b[at] | b[at + 1] << 8);
                at += 2;
                if (c == 0xFFFF) break;
                if (c == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
            }
            if (!in_sequence) table[g].push_back(c);
        }
    }
    return table;
}

}  // namespace

SourceFont read_psf(const std::vector<unsigned char>& b) {
    std::size_t header, count, height, width, length;
    bool has_table;
    const bool psf2 = b.size() >= 4 && b[0] == 0x72;
    if (psf2) {
        header = le32(b, 8);
        has_table = le32(b, 12) & 1;
        count = le32(b, 16);
        length = le32(b, 20);
        height = le32(b, 24);
        width = le32(b, 28);
    } else {
        if (b.size() < 4) throw ImportError("is a damaged PSF file (it ends early)");
        header = 4;
        count = b[2] & 1 ? 512 : 256;
        has_table = b[2] & 6;
        height = b[3];
        width = 8;
        length = height;
    }
    // A font of no glyphs would give a cell no file bounds.
    if (count == 0) throw ImportError("is a damaged PSF file (it holds no glyph)");
    if (width == 0 || height == 0 || length < height * ((width + 7) / 8) || count > 65536)
        throw ImportError("is a damaged PSF file (glyph size " + std::to_string(width) + "x" + std::to_string(height) +
                          ")");
    if (header + count * length > b.size()) throw ImportError("is a damaged PSF file (it ends early)");
    std::vector<std::vector<char32_t>> table;
    if (has_table) {
        table = unicode_table(b, header + count * length, count, psf2);
    } else {
        // A font without a table is laid out as code page 437.
        table.resize(count);
        for (std::size_t g = 0; g < count && g < 256; ++g)
            table[g].push_back(g < 128 && g >= 32 ? static_cast<char32_t>(g)
                                                  : tv::cp437_to_unicode(static_cast<std::uint8_t>(g)));
    }
    const std::size_t file_row = (width + 7) / 8;
    const auto dot = [&](std::size_t g, std::size_t k, std::size_t x) {
        return b[header + g * length + k * file_row + x / 8] >> (7 - x % 8) & 1;
    };
    // The base line lies under the lowest inked row of "H" (the last
    // glyph that draws it); the bottom row when there is none.
    int base_row = static_cast<int>(height) - 1;
    for (std::size_t g = 0; g < count; ++g) {
        if (std::find(table[g].begin(), table[g].end(), U'H') == table[g].end()) continue;
        for (std::size_t k = height; k-- > 0;) {
            bool ink = false;
            for (std::size_t x = 0; x < width && !ink; ++x) ink = dot(g, k, x);
            if (ink) {
                base_row = static_cast<int>(k);
                break;
            }
        }
    }
    SourceFont font;
    font.ascent = base_row + 1;
    font.descent = static_cast<int>(height) - 1 - base_row;
    font.cell_width = static_cast<int>(width);
    for (std::size_t g = 0; g < count; ++g) {
        // Only the letters of code page 437 are made, and a character
        // listed twice keeps its first glyph.
        const bool wanted = std::any_of(table[g].begin(), table[g].end(), [&](char32_t c) {
            return tv::unicode_to_cp437(c) >= 0 && !font.glyphs.count(c);
        });
        if (!wanted) continue;
        // The rows as the file holds them, the padding past the width cleared.
        Bitmap dots = blank_bitmap(0, base_row, static_cast<int>(width), static_cast<int>(height));
        const auto last_mask = static_cast<std::uint8_t>(width % 8 ? 0xFF << (8 - width % 8) : 0xFF);
        for (std::size_t k = 0; k < height; ++k) {
            std::uint8_t* row = row_bytes(dots, static_cast<int>(k));
            std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(header + g * length + k * file_row), file_row, row);
            row[file_row - 1] &= last_mask;
        }
        crop(dots);
        for (const char32_t c : table[g])
            if (tv::unicode_to_cp437(c) >= 0) font.glyphs.emplace(c, dots);
    }
    return font;
}

}  // namespace tvfont
