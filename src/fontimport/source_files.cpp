#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "fontimport/source_font.h"

namespace tvfont {

std::vector<unsigned char> read_source_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ImportError("cannot be opened");
    std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), {});
    if (raw.size() < 2 || raw[0] != 0x1F || raw[1] != 0x8B) return raw;
    // gzip: unpacked by zlib in steps, so any size works.
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw ImportError("cannot be unpacked");
    std::vector<unsigned char> out;
    unsigned char chunk[65536];
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) throw ImportError("is a damaged gzip file");
    return out;
}

namespace {

int top_of(const Dots& d) {
    int top = -1000;
    for (const auto& [x, y] : d) top = std::max(top, y);
    return top;
}

}  // namespace

void complete_metrics(SourceFont& font) {
    const auto capital = font.glyphs.find(U'H');
    const auto small = font.glyphs.find(U'x');
    if (font.cap_height <= 0 && capital != font.glyphs.end() && !capital->second.empty())
        font.cap_height = top_of(capital->second) + 1;
    // The x height from the letter itself: the X_HEIGHT property of some
    // fonts gives the capital height.
    if (small != font.glyphs.end() && !small->second.empty()) font.x_height = top_of(small->second) + 1;
    if (font.cap_height <= 0) font.cap_height = font.ascent;
    if (font.x_height <= 0) font.x_height = font.cap_height * 2 / 3;
}

SourceFont read_source_font(const std::string& path) {
    const std::vector<unsigned char> bytes = read_source_bytes(path);
    const auto starts = [&](std::string_view magic) {
        // As unsigned bytes: PSF 2's magic has bytes above 0x7F.
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin(),
                          [](char m, unsigned char b) { return static_cast<unsigned char>(m) == b; });
    };
    SourceFont font;
    if (starts("STARTFONT"))
        font = read_bdf(bytes);
    else if (starts("\1fcp"))
        font = read_pcf(bytes);
    else if (starts("\x36\x04") || starts("\x72\xb5\x4a\x86"))
        font = read_psf(bytes);
    else
        throw ImportError("is not a font (neither BDF, PCF nor PSF)");
    if (font.glyphs.empty()) throw ImportError("holds no glyph for any letter of code page 437");
    complete_metrics(font);
    return font;
}

}  // namespace tvfont
