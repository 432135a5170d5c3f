/*
 * Reads a font source, gunzipping it when it starts with the gzip magic, and hands the bytes to
 * the BDF, PCF or PSF reader that its opening bytes match. It then fills in the cap and x height
 * the format left out. max_source_bytes bounds both the file on disk and what it unpacks to.
 */
#include <zlib.h>

#include <algorithm>
#include <cerrno>

#include "files/path_read.h"
#include "fontimport/source_font.h"

namespace tvfont {

namespace {

// 16 << 20 shifted back by 20 gives 16, so the messages say "16 MB".
const std::string limit_text = std::to_string(max_source_bytes >> 20) + " MB";

}  // namespace

std::vector<unsigned char> read_source_bytes(const std::string& path) {
    std::vector<unsigned char> raw;
    switch (tv::read_regular_file(path, max_source_bytes, raw)) {
        case 0: break;
        case EISDIR: throw ImportError("is a folder, not a font file");
        case ENODEV: throw ImportError("is not a regular file (a device, a pipe or the like)");
        case EFBIG: throw ImportError("is larger than " + limit_text + ", more than any bitmap font needs");
        default: throw ImportError("cannot be opened");
    }
    return unpacked(raw);
}

std::vector<unsigned char> unpacked(const std::vector<unsigned char>& raw) {
    // Fewer than two bytes, or no gzip magic, means the bytes are returned unchanged, so plain
    // fonts take the same path as gzipped ones.
    if (raw.size() < 2 || raw[0] != 0x1F || raw[1] != 0x8B) return raw;
    // gzip: unpacked by zlib in steps, and no further than the limit, so a
    // small file that unpacks to gigabytes is refused early.
    z_stream z{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer rather than a raw zlib stream.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw ImportError("cannot be unpacked");
    std::vector<unsigned char> out;
    unsigned char chunk[65536];
    z.next_in = const_cast<unsigned char*>(raw.data());  // zlib's input is not written
    z.avail_in = static_cast<uInt>(raw.size());
    int status = Z_OK;
    // The limit is checked before each 64 KiB step, so the output can pass it by at most one chunk
    // before the check below refuses it.
    while (status == Z_OK && out.size() <= max_source_bytes) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // Input used up before the stream's end means the file is cut short; status stays
        // Z_BUF_ERROR, and the file is reported as damaged.
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (out.size() > max_source_bytes)
        throw ImportError("unpacks to more than " + limit_text + ", more than any bitmap font needs");
    if (status != Z_STREAM_END) throw ImportError("is a damaged gzip file");
    return out;
}

namespace {

int top_of(const Bitmap& d) { return ink_box(d).top; }

}  // namespace

void complete_metrics(SourceFont& font) {
    const auto capital = font.glyphs.find(U'H');
    const auto small = font.glyphs.find(U'x');
    if (font.cap_height <= 0 && capital != font.glyphs.end() && !empty(capital->second))
        font.cap_height = top_of(capital->second) + 1;
    // The x height from the letter itself: the X_HEIGHT property of some
    // fonts gives the capital height.
    if (small != font.glyphs.end() && !empty(small->second)) font.x_height = top_of(small->second) + 1;
    // The fallbacks run in this order: the ascent becomes the cap height, then the x height is two
    // thirds of the cap height by integer division, so a cap height of 10 gives 6.
    if (font.cap_height <= 0) font.cap_height = font.ascent;
    if (font.x_height <= 0) font.x_height = font.cap_height * 2 / 3;
}

SourceFont read_source_font(const std::string& path) { return font_from_bytes(read_source_bytes(path)); }

SourceFont font_from_bytes(const std::vector<unsigned char>& bytes) {
    const auto starts = [&](std::string_view magic) {
        // As unsigned bytes: PSF 2's magic has bytes above 0x7F.
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin(),
                          [](char m, unsigned char b) { return static_cast<unsigned char>(m) == b; });
    };
    SourceFont font;
    if (starts("STARTFONT")) font = read_bdf(bytes);
    else if (starts("\1fcp")) font = read_pcf(bytes);
    else if (starts("\x36\x04") || starts("\x72\xb5\x4a\x86")) font = read_psf(bytes);
    else throw ImportError("is not a font (neither BDF, PCF nor PSF)");
    if (font.glyphs.empty()) throw ImportError("holds no glyph for any letter of code page 437");
    complete_metrics(font);
    return font;
}

}  // namespace tvfont
