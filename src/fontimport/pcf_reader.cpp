/*
 * Reads a PCF bitmap font from its bytes into a SourceFont. The table of contents maps each table
 * type to its offset, and the tables are then read in a fixed order: properties, metrics, bitmaps,
 * encodings. Bitmaps need the metrics' count, and encodings need both. Each reader is a Table, a
 * cursor over the one shared byte vector that takes its byte order from the table's own format
 * word. Only characters with a place in code page 437 become glyphs, and missing cell sizes fall
 * back to maxima over all metrics.
 */
#include <cstdint>
#include <map>
#include <string>

#include "charset/cp437.h"
#include "fontimport/source_font.h"

namespace tvfont {

namespace {

// Table types as the table of contents names them, each a distinct bit.
constexpr std::uint32_t pcf_properties = 1, pcf_metrics = 4, pcf_bitmaps = 8, pcf_encodings = 32;
constexpr std::uint32_t compressed_metrics = 0x100;
// A format word's upper bits choose the table's layout; its low byte holds byte order, bit order,
// row padding and scan unit.
constexpr std::uint32_t format_mask = 0xFFFFFF00;

// Reads the numbers of one table in the byte order its format says.
struct Table {
    // Only a reference: a Table must not outlive the vector. Tables are passed by value, so each
    // reader moves its own copy of `at`.
    const std::vector<unsigned char>& b;
    std::size_t at;
    bool big_endian = false;
    std::uint32_t format = 0;

    unsigned char u8() {
        // Every read is bounds-checked, so a truncated table throws instead of reading past the
        // buffer.
        if (at >= b.size()) throw ImportError("is a damaged PCF file (a table ends early)");
        return b[at++];
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t byte = u8();
            // The bytes 01 02 03 04 give 0x04030201 little-endian and 0x01020304 big-endian.
            v |= big_endian ? byte << (8 * (3 - k)) : byte << (8 * k);
        }
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint16_t u16() {
        const unsigned a = u8(), c = u8();
        return static_cast<std::uint16_t>(big_endian ? a << 8 | c : c << 8 | a);
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
};

// The file header and the format words are read little-endian here, whatever the table's own
// order.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    if (at + 4 > b.size()) throw ImportError("is a damaged PCF file (it ends early)");
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct Metric {
    int left = 0, right = 0, advance = 0, ascent = 0, descent = 0;
};

// Where each table begins, by its type.
using TableOffsets = std::map<std::uint32_t, std::size_t>;

// After the 4-byte magic and the count come 16-byte entries (type, format, size, offset). The
// count is capped at 64 so a damaged count cannot loop for long. A type listed twice keeps its
// last offset.
TableOffsets table_offsets(const std::vector<unsigned char>& b) {
    TableOffsets offsets;
    const std::uint32_t tables = le32(b, 4);
    for (std::uint32_t t = 0; t < tables && t < 64; ++t) {
        const std::size_t entry = 8 + 16 * static_cast<std::size_t>(t);
        offsets[le32(b, entry)] = le32(b, entry + 12);
    }
    return offsets;
}

// A table's reader, after its format word.
Table open_table(const std::vector<unsigned char>& b, const TableOffsets& offsets, std::uint32_t type) {
    const auto found = offsets.find(type);
    if (found == offsets.end()) throw ImportError("is a PCF file without its table " + std::to_string(type));
    Table t{b, found->second};
    // Each table repeats its format word at its start; bit value 4 marks big-endian numbers.
    t.format = le32(b, t.at);
    t.at += 4;
    t.big_endian = t.format & 4;
    return t;
}

// The properties: the font's heights, and its character set, which must
// be Unicode or Latin-1.
void read_properties(Table t, SourceFont& font) {
    const std::vector<unsigned char>& b = t.b;
    std::string registry, encoding_name;
    // Each property is 9 bytes: name offset, a text flag byte, and a value.
    const std::int32_t count = t.i32();
    if (count < 0 || count > 10000) throw ImportError("is a damaged PCF file (properties)");
    struct Prop {
        std::int32_t name;
        bool text;
        std::int32_t value;
    };
    std::vector<Prop> props;
    for (std::int32_t k = 0; k < count; ++k) {
        Prop p;
        p.name = t.i32();
        p.text = t.u8() != 0;
        p.value = t.i32();
        props.push_back(p);
    }
    // 9 * count bytes are padded to a multiple of 4. For count 5 that is 45 bytes plus 3.
    if (count & 3) t.at += static_cast<std::size_t>(4 - (count & 3));
    // The strings start after this size word. text_at reads up to a NUL or the end of the buffer,
    // and a negative offset gives an empty string.
    t.i32();  // size of the strings
    const std::size_t strings = t.at;
    auto text_at = [&](std::int32_t offset) {
        std::string s;
        if (offset < 0) return s;
        for (std::size_t i = strings + static_cast<std::size_t>(offset); i < b.size() && b[i]; ++i)
            s += static_cast<char>(b[i]);
        return s;
    };
    for (const Prop& p : props) {
        const std::string name = text_at(p.name);
        // A height beyond the 16 bits of the glyphs' own metrics.
        const bool metric =
            name == "FONT_ASCENT" || name == "FONT_DESCENT" || name == "CAP_HEIGHT" || name == "X_HEIGHT";
        // Heights must be numbers that fit in 16 bits, like the per-glyph metrics.
        if (metric && (p.text || p.value < -32767 || p.value > 32767))
            throw ImportError("is a damaged PCF file (" + name + ")");
        if (name == "FONT_ASCENT") font.ascent = p.value;
        else if (name == "FONT_DESCENT") font.descent = p.value;
        else if (name == "CAP_HEIGHT") font.cap_height = p.value;
        else if (name == "X_HEIGHT") font.x_height = p.value;
        else if (name == "CHARSET_REGISTRY" && p.text) registry = text_at(p.value);
        else if (name == "CHARSET_ENCODING" && p.text) encoding_name = text_at(p.value);
    }
    // A font with no registry property is accepted. ISO8859-1 is accepted because its codes equal
    // Unicode code points.
    if (!registry.empty() && registry != "ISO10646" && !(registry == "ISO8859" && encoding_name == "1"))
        throw ImportError("uses the character set " + registry + "-" + encoding_name + ", not Unicode");
}

// Each glyph's bearings, advance and heights.
std::vector<Metric> read_metrics(Table t) {
    std::vector<Metric> metrics;
    const bool compressed = (t.format & format_mask) == compressed_metrics;
    // The compressed table counts its glyphs in an unsigned 16-bit
    // number: fonts of more than 32767 glyphs (all of Unicode's first
    // plane) use its upper half.
    const std::int64_t count = compressed ? std::int64_t{t.u16()} : std::int64_t{t.i32()};
    for (std::int64_t k = 0; k < count; ++k) {
        Metric m;
        if (compressed) {
            // Compressed values are stored biased by 0x80, so the byte 0x7E gives -2. u8 promotes
            // to int, so the result can be negative.
            m.left = t.u8() - 0x80;
            m.right = t.u8() - 0x80;
            m.advance = t.u8() - 0x80;
            m.ascent = t.u8() - 0x80;
            m.descent = t.u8() - 0x80;
        } else {
            m.left = t.i16();
            m.right = t.i16();
            m.advance = t.i16();
            m.ascent = t.i16();
            m.descent = t.i16();
            // An uncompressed entry is 12 bytes: five 16-bit values and the unused attributes.
            t.i16();  // attributes
        }
        metrics.push_back(m);
    }
    return metrics;
}

// The bitmaps: where each glyph's rows lie and how they are laid out.
struct Bitmaps {
    std::vector<std::uint32_t> offsets;  // from `data`, by glyph
    std::size_t data = 0;
    std::size_t pad = 1;  // bytes a row is padded to
    bool msb_bit_first = false;
};

Bitmaps read_bitmaps(Table t, std::size_t glyph_count) {
    Bitmaps bits;
    const std::int32_t count = t.i32();
    // Indices into `offsets` and into the metrics must agree, because glyph_dots uses one index
    // for both.
    if (count != static_cast<std::int32_t>(glyph_count))
        throw ImportError("is a damaged PCF file (bitmaps and metrics disagree)");
    for (std::int32_t k = 0; k < count; ++k) bits.offsets.push_back(t.u32());
    // Four 32-bit totals, one per padding, are skipped. The bitmap data starts here.
    t.at += 16;  // the data sizes for each padding
    bits.data = t.at;
    // The low two format bits give a row padding of 1, 2, 4 or 8 bytes.
    bits.pad = std::size_t{1} << (t.format & 3);
    bits.msb_bit_first = t.format & 8;
    const std::size_t unit = std::size_t{1} << ((t.format >> 4) & 3);
    // When the bit order differs from the byte order with multi-byte units, bytes would need
    // swapping within each unit, so this layout is rejected.
    if (bits.msb_bit_first != t.big_endian && unit > 1)
        throw ImportError("uses a PCF bitmap layout that is not supported (swapped scan units)");
    return bits;
}

Bitmap glyph_dots(const std::vector<unsigned char>& b, const Bitmaps& bits, const Metric& m, std::size_t g) {
    const int width = m.right - m.left;
    const int height = m.ascent + m.descent;
    // Bytes per row are the width rounded up to whole padding units. Width 10 with pad 4 gives (10
    // + 31) / 32 * 4 = 4 bytes.
    const std::size_t row =
        (static_cast<std::size_t>(std::max(width, 0)) + bits.pad * 8 - 1) / (bits.pad * 8) * bits.pad;
    if (height > 0 && bits.data + bits.offsets[g] + static_cast<std::size_t>(height) * row > b.size())
        throw ImportError("is a damaged PCF file (a bitmap ends early)");
    // y counts upwards from the base line, so the top row is ascent - 1 and row k lands at y =
    // ascent - 1 - k.
    Bitmap dots = blank_bitmap(m.left, m.ascent - 1, std::max(width, 0), std::max(height, 0));
    for (int k = 0; k < height; ++k)
        for (int x = 0; x < width; ++x) {
            const std::size_t at =
                bits.data + bits.offsets[g] + static_cast<std::size_t>(k) * row + static_cast<std::size_t>(x / 8);
            if (at >= b.size()) throw ImportError("is a damaged PCF file (a bitmap ends early)");
            const int bit = bits.msb_bit_first ? 7 - x % 8 : x % 8;
            if (b[at] >> bit & 1) set(dots, m.left + x, m.ascent - 1 - k);
        }
    crop(dots);
    return dots;
}

// The encodings: each character code's glyph. Only code page 437 is made
// into letters: the thousands of glyphs of a CJK face are not decoded.
void read_encodings(Table t, const std::vector<Metric>& metrics, const Bitmaps& bits, SourceFont& font) {
    // The file order is min and max of the second byte, then min and max of the first byte, then
    // the default character.
    const int min2 = t.i16(), max2 = t.i16(), min1 = t.i16(), max1 = t.i16();
    t.i16();  // the default character
    // Each byte of a character code is 0 to 255.
    for (const int v : {min2, max2, min1, max1})
        if (v < 0 || v > 255) throw ImportError("is a damaged PCF file (encodings)");
    // One 16-bit index is stored per (b1, b2) pair in row-major order. Every index is read, even
    // for codes that are skipped, so the cursor stays aligned.
    for (int b1 = min1; b1 <= max1; ++b1)
        for (int b2 = min2; b2 <= max2; ++b2) {
            const auto index = static_cast<std::uint16_t>(t.i16());
            // 0xFFFF marks a code with no glyph. The bound also keeps `index` valid for
            // bits.offsets, whose size equals the metrics count.
            if (index == 0xFFFF || index >= metrics.size()) continue;
            // For a single-byte font min1 = max1 = 0, so the code is just b2.
            const auto code = static_cast<char32_t>(b1 << 8 | b2);
            if (tv::unicode_to_cp437(code) < 0) continue;
            font.glyphs[code] = glyph_dots(t.b, bits, metrics[index], index);
            // If "M" is encoded twice, the last encoding's advance wins.
            if (code == U'M') font.cell_width = metrics[index].advance;
        }
}

}  // namespace

// The order of these reads matters: the bitmaps check their count against the metrics, and the
// encodings need both.
SourceFont read_pcf(const std::vector<unsigned char>& b) {
    const TableOffsets offsets = table_offsets(b);
    SourceFont font;
    read_properties(open_table(b, offsets, pcf_properties), font);
    const std::vector<Metric> metrics = read_metrics(open_table(b, offsets, pcf_metrics));
    const Bitmaps bits = read_bitmaps(open_table(b, offsets, pcf_bitmaps), metrics.size());
    read_encodings(open_table(b, offsets, pcf_encodings), metrics, bits, font);
    // Without an "M" or the properties, the widest advance and the
    // tallest glyph make the cell.
    if (font.cell_width == 0)
        for (const Metric& m : metrics) font.cell_width = std::max(font.cell_width, m.advance);
    // The fallback runs only when both heights are zero. It takes maxima over every glyph,
    // including ones not imported.
    if (font.ascent == 0 && font.descent == 0)
        for (const Metric& m : metrics) {
            font.ascent = std::max(font.ascent, m.ascent);
            font.descent = std::max(font.descent, m.descent);
        }
    return font;
}

}  // namespace tvfont
