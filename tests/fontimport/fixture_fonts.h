// Tiny fonts in each source format, made from one set of glyphs: a cell
// of 4 columns by 6 rows, 5 above the base line and 1 below it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tvtest {

struct FixtureGlyph {
    char32_t code;
    int bottom;                      // row of the lowest line: 0 the base line, -1 the descender
    std::vector<std::string> lines;  // from the top, '#' a dot
};

inline const std::vector<FixtureGlyph>& fixture_glyphs() {
    static const std::vector<FixtureGlyph> glyphs = {
        {U'H', 0, {"#..#", "#..#", "####", "#..#", "#..#"}},
        {U'p', -1, {"###.", "#.#.", "###.", "#..."}},
        {U'x', 0, {"#.#.", ".#..", "#.#."}},
        {U'\u00E9', 0, {".#..", "###.", "#...", ".##."}},  // e with acute, code page 437's 130
    };
    return glyphs;
}

// One line of a glyph as the high bits of a byte.
inline unsigned char line_byte(const std::string& line) {
    unsigned char v = 0;
    for (std::size_t x = 0; x < line.size(); ++x)
        if (line[x] == '#') v = static_cast<unsigned char>(v | 0x80 >> x);
    return v;
}

inline std::string bdf_font(const std::string& registry = "ISO10646", const std::string& encoding = "1") {
    std::string s =
        "STARTFONT 2.1\nFONT fixture\nSIZE 6 75 75\nFONTBOUNDINGBOX 4 6 0 -1\nSTARTPROPERTIES 4\n"
        "FONT_ASCENT 5\nFONT_DESCENT 1\nCHARSET_REGISTRY \"" +
        registry + "\"\nCHARSET_ENCODING \"" + encoding + "\"\nENDPROPERTIES\nCHARS 4\n";
    for (const FixtureGlyph& g : fixture_glyphs()) {
        char hex[8];
        s += "STARTCHAR c\nENCODING " + std::to_string(g.code) + "\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 4 " +
             std::to_string(g.lines.size()) + " 0 " + std::to_string(g.bottom) + "\nBITMAP\n";
        for (const std::string& line : g.lines) {
            std::snprintf(hex, sizeof hex, "%02X\n", line_byte(line));
            s += hex;
        }
        s += "ENDCHAR\n";
    }
    return s + "ENDFONT\n";
}

// A glyph's 6 lines in the full cell, from the top.
inline std::vector<unsigned char> cell_lines(const FixtureGlyph& g) {
    std::vector<unsigned char> rows(6, 0);
    const int top = 4 - (g.bottom + static_cast<int>(g.lines.size()) - 1);
    for (std::size_t k = 0; k < g.lines.size(); ++k) rows[static_cast<std::size_t>(top) + k] = line_byte(g.lines[k]);
    return rows;
}

inline void put32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>(v >> (8 * k) & 0xFF);
}

inline std::string utf8(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};  // enough below U+0800
}

// PSF 2 with a Unicode table, glyphs 4 dots wide.
inline std::string psf2_font() {
    std::string s = "\x72\xb5\x4a\x86";
    for (std::uint32_t v : {0u, 32u, 1u, static_cast<std::uint32_t>(fixture_glyphs().size()), 6u, 6u, 4u}) put32(s, v);
    for (const FixtureGlyph& g : fixture_glyphs())
        for (unsigned char line : cell_lines(g)) s += static_cast<char>(line);
    for (const FixtureGlyph& g : fixture_glyphs()) s += utf8(g.code) + "\xFF";
    return s;
}

// PSF 1 without a Unicode table: 256 glyphs laid out as code page 437.
inline std::string psf1_font() {
    std::string s = "\x36\x04";
    s += '\0';
    s += '\6';
    std::string glyphs(256 * 6, '\0');
    for (const FixtureGlyph& g : fixture_glyphs()) {
        const int slot = g.code == U'\u00E9' ? 130 : static_cast<int>(g.code);
        const auto lines = cell_lines(g);
        for (std::size_t k = 0; k < 6; ++k)
            glyphs[static_cast<std::size_t>(slot) * 6 + k] = static_cast<char>(lines[k]);
    }
    return s + glyphs;
}

// PCF with properties (none), uncompressed metrics, bitmaps padded to a
// byte, most significant bit first, and a one-byte encoding table.
// `bitmap_format` lets a test ask for a layout the reader refuses;
// `compressed` asks for compressed metrics, and `blank_glyphs` adds that
// many empty glyphs without a code after the fixture's, to make the font
// as large as one of all of Unicode's first plane.
inline std::string pcf_font(std::uint32_t bitmap_format = 8, bool compressed = false, int blank_glyphs = 0) {
    std::vector<FixtureGlyph> glyphs = fixture_glyphs();
    for (int k = 0; k < blank_glyphs; ++k) glyphs.push_back({0xE000, 0, {}});
    const auto put16 = [](std::string& s, int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8 & 0xFF);
    };
    std::string props, metrics, bitmaps, encodings;
    put32(props, 0);
    put32(props, 0);
    put32(props, 0);
    if (compressed) {
        put32(metrics, 0x100);
        put16(metrics, static_cast<int>(glyphs.size()));
    } else {
        put32(metrics, 0);
        put32(metrics, static_cast<std::uint32_t>(glyphs.size()));
    }
    put32(bitmaps, bitmap_format);
    put32(bitmaps, static_cast<std::uint32_t>(glyphs.size()));
    std::string data;
    for (const FixtureGlyph& g : glyphs) {
        const int height = static_cast<int>(g.lines.size());
        if (compressed)
            for (int v : {0, 4, 4, g.bottom + height, -g.bottom}) metrics += static_cast<char>(v + 0x80);
        else
            for (int v : {0, 4, 4, g.bottom + height, -g.bottom, 0}) put16(metrics, v);
        put32(bitmaps, static_cast<std::uint32_t>(data.size()));
        for (const std::string& line : g.lines) data += static_cast<char>(line_byte(line));
    }
    for (int k = 0; k < 4; ++k) put32(bitmaps, static_cast<std::uint32_t>(data.size()));
    bitmaps += data;
    put32(encodings, 0);
    for (int v : {0, 255, 0, 0, 0}) put16(encodings, v);
    for (int code = 0; code <= 255; ++code) {
        int index = 0xFFFF;
        for (std::size_t k = 0; k < fixture_glyphs().size(); ++k)
            if (glyphs[k].code == static_cast<char32_t>(code)) index = static_cast<int>(k);
        put16(encodings, index);
    }
    std::string s = "\1fcp";
    put32(s, 4);
    std::size_t offset = 8 + 4 * 16;
    const std::uint32_t types[] = {1, 4, 8, 32};
    const std::string* tables[] = {&props, &metrics, &bitmaps, &encodings};
    for (int t = 0; t < 4; ++t) {
        put32(s, types[t]);
        put32(s, 0);
        put32(s, static_cast<std::uint32_t>(tables[t]->size()));
        put32(s, static_cast<std::uint32_t>(offset));
        offset += tables[t]->size();
    }
    for (const std::string* t : tables) s += *t;
    return s;
}

inline std::string gzipped(const std::string& bytes) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace tvtest
