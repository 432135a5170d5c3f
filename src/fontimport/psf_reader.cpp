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

// What the header says: where the glyphs begin, how many there are, the
// bytes of each, its size in dots, and whether a Unicode table follows.
struct PsfLayout {
    std::size_t header, count, height, width, length;
    bool has_table;
    bool psf2;
};

// The header of either version, checked against the file's size.
PsfLayout read_layout(const std::vector<unsigned char>& b) {
    PsfLayout f{};
    f.psf2 = b.size() >= 4 && b[0] == 0x72;
    if (f.psf2) {
        f.header = le32(b, 8);
        f.has_table = le32(b, 12) & 1;
        f.count = le32(b, 16);
        f.length = le32(b, 20);
        f.height = le32(b, 24);
        f.width = le32(b, 28);
    } else {
        if (b.size() < 4) throw ImportError("is a damaged PSF file (it ends early)");
        f.header = 4;
        f.count = b[2] & 1 ? 512 : 256;
        f.has_table = b[2] & 6;
        f.height = b[3];
        f.width = 8;
        f.length = f.height;
    }
    // A font of no glyphs would give a cell no file bounds.
    if (f.count == 0) throw ImportError("is a damaged PSF file (it holds no glyph)");
    if (f.width == 0 || f.height == 0 || f.length < f.height * ((f.width + 7) / 8) || f.count > 65536)
        throw ImportError("is a damaged PSF file (glyph size " + std::to_string(f.width) + "x" +
                          std::to_string(f.height) + ")");
    if (f.header + f.count * f.length > b.size()) throw ImportError("is a damaged PSF file (it ends early)");
    return f;
}

// The characters of each glyph: from the file's table, or, for a font
// without one, the layout of code page 437.
std::vector<std::vector<char32_t>> glyph_characters(const std::vector<unsigned char>& b, const PsfLayout& f) {
    if (f.has_table) return unicode_table(b, f.header + f.count * f.length, f.count, f.psf2);
    std::vector<std::vector<char32_t>> table(f.count);
    for (std::size_t g = 0; g < f.count && g < 256; ++g)
        table[g].push_back(g < 128 && g >= 32 ? static_cast<char32_t>(g)
                                              : tv::cp437_to_unicode(static_cast<std::uint8_t>(g)));
    return table;
}

// The bytes of row `k` of glyph `g`.
std::size_t row_at(const PsfLayout& f, std::size_t g, std::size_t k) {
    return f.header + g * f.length + k * ((f.width + 7) / 8);
}

// The base line lies under the lowest inked row of "H" (the last glyph
// that draws it); the bottom row when there is none.
int base_row(const std::vector<unsigned char>& b, const PsfLayout& f, const std::vector<std::vector<char32_t>>& table) {
    int base = static_cast<int>(f.height) - 1;
    for (std::size_t g = 0; g < f.count; ++g) {
        if (std::find(table[g].begin(), table[g].end(), U'H') == table[g].end()) continue;
        for (std::size_t k = f.height; k-- > 0;) {
            bool ink = false;
            for (std::size_t x = 0; x < f.width && !ink; ++x) ink = b[row_at(f, g, k) + x / 8] >> (7 - x % 8) & 1;
            if (ink) {
                base = static_cast<int>(k);
                break;
            }
        }
    }
    return base;
}

// Glyph `g`'s rows as the file holds them, the padding past the width
// cleared, cropped to its ink.
Bitmap glyph_dots(const std::vector<unsigned char>& b, const PsfLayout& f, std::size_t g, int base) {
    const std::size_t file_row = (f.width + 7) / 8;
    Bitmap dots = blank_bitmap(0, base, static_cast<int>(f.width), static_cast<int>(f.height));
    const auto last_mask = static_cast<std::uint8_t>(f.width % 8 ? 0xFF << (8 - f.width % 8) : 0xFF);
    for (std::size_t k = 0; k < f.height; ++k) {
        std::uint8_t* row = row_bytes(dots, static_cast<int>(k));
        std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(row_at(f, g, k)), file_row, row);
        row[file_row - 1] &= last_mask;
    }
    crop(dots);
    return dots;
}

}  // namespace

SourceFont read_psf(const std::vector<unsigned char>& b) {
    const PsfLayout f = read_layout(b);
    const std::vector<std::vector<char32_t>> table = glyph_characters(b, f);
    const int base = base_row(b, f, table);
    SourceFont font;
    font.ascent = base + 1;
    font.descent = static_cast<int>(f.height) - 1 - base;
    font.cell_width = static_cast<int>(f.width);
    for (std::size_t g = 0; g < f.count; ++g) {
        // Only the letters of code page 437 are made, and a character
        // listed twice keeps its first glyph.
        const bool wanted = std::any_of(table[g].begin(), table[g].end(), [&](char32_t c) {
            return tv::unicode_to_cp437(c) >= 0 && !font.glyphs.count(c);
        });
        if (!wanted) continue;
        const Bitmap dots = glyph_dots(b, f, g, base);
        for (const char32_t c : table[g])
            if (tv::unicode_to_cp437(c) >= 0) font.glyphs.emplace(c, dots);
    }
    return font;
}

}  // namespace tvfont
