// A bitmap font as read from the Linux font world (BDF, PCF, PSF): its
// glyphs of the characters of code page 437, by Unicode character.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fontimport/bitmap.h"

namespace tvfont {

struct SourceFont {
    int ascent = 0;                     // rows above the base line
    int descent = 0;                    // rows below it
    int cap_height = 0;                 // rows of a capital
    int x_height = 0;                   // rows of a lower-case letter without ascender
    int cell_width = 0;                 // columns a letter advances
    std::map<char32_t, Bitmap> glyphs;  // only characters of code page 437
};

// A source that cannot be read: the message names the reason; the caller
// adds the file's name.
struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The most bytes a source may hold, unpacked: the largest bitmap fonts of
// the Linux font packages (all of Unicode's first plane at 16 by 16) take
// about 5 MB.
constexpr std::size_t max_source_bytes = 16u << 20;

// The bytes of a regular file, unpacked when it is gzip-compressed (.gz).
// A folder, a device or pipe, and a file larger than max_source_bytes, or
// one that unpacks to more, are refused with an ImportError.
std::vector<unsigned char> read_source_bytes(const std::string& path);

// The bytes unpacked when they are gzip-compressed, else as they are.
// Refuses a damaged gzip stream and one that unpacks to more than
// max_source_bytes.
std::vector<unsigned char> unpacked(const std::vector<unsigned char>& raw);

// Each reader throws ImportError when the bytes are not a font of its
// format or use a form of it this reader does not support.
SourceFont read_bdf(const std::vector<unsigned char>& bytes);
SourceFont read_pcf(const std::vector<unsigned char>& bytes);
SourceFont read_psf(const std::vector<unsigned char>& bytes);

// Reads a font in whichever of the formats its bytes are, its metrics
// completed.
SourceFont read_source_font(const std::string& path);
SourceFont font_from_bytes(const std::vector<unsigned char>& bytes);

// Fills the cap height, x height and descent from the glyphs of "H" and
// "x" where the format did not give them.
void complete_metrics(SourceFont& font);

}  // namespace tvfont
