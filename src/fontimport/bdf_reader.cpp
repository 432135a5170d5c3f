#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>

#include "charset/cp437.h"
#include "fontimport/source_font.h"

namespace tvfont {

namespace {

// The largest size or offset a BDF file may give: what the X server's
// compiled fonts hold (16 bits). Anything beyond is a damaged file, and
// the sums of offsets and sizes stay far inside an int.
constexpr long max_metric = 32767;

// The most bytes the bitmaps of the glyphs kept may take together. A
// glyph's box can be far larger than the rows the file writes for it (a
// row may stop at its last inked digit), so the file's size does not
// bound them; this is what the largest source holds, more than any real
// font's letters need.
constexpr std::size_t max_bitmap_bytes = max_source_bytes;

// A piece of the file as a message shows it: short, printable.
std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text.substr(0, 24)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return text.size() > 24 ? out + "..." : out;
}

[[noreturn]] void damaged(int line, const std::string& what) {
    throw ImportError("is a damaged BDF file (line " + std::to_string(line) + ": " + what + ")");
}

long to_long(const std::string& word, int line) {
    const char* start = word.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE) damaged(line, "\"" + shown(word) + "\" is no number");
    return v;
}

// A size, offset or height: a number within max_metric either way.
int to_metric(const std::string& word, int line) {
    const long v = to_long(word, line);
    if (v < -max_metric || v > max_metric) damaged(line, shown(word) + " is out of range");
    return static_cast<int>(v);
}

std::string unquoted(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

struct Box {
    int width = 0, height = 0, xoff = 0, yoff = 0;
};

// "W H X Y" of BBX or FONTBOUNDINGBOX.
Box to_box(const std::string& key, const std::string& value, int line) {
    std::istringstream v(value);
    std::string w, h, x, y;
    if (!(v >> w >> h >> x >> y)) damaged(line, key + " " + shown(value));
    Box b{to_metric(w, line), to_metric(h, line), to_metric(x, line), to_metric(y, line)};
    if (b.width < 0 || b.height < 0) damaged(line, key + " " + shown(value));
    return b;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// What reading has gathered so far: the font, the properties that decide
// its cell, and the glyph under way.
struct BdfReading {
    SourceFont font;
    std::string registry, encoding_name;
    bool has_ascent = false, has_descent = false, has_bounds = false;
    Box bounds;
    long code = -1;  // the glyph's ENCODING
    Box box;         // the glyph's BBX
    int advance = 0;
    int widest = 0;
    int line_number = 0;
    std::size_t bitmap_bytes = 0;  // of the glyphs kept
};

// The BITMAP of the glyph under way, its rows read from `in`: every row is
// checked, and only the letters of code page 437 are kept.
void read_bitmap(std::istream& in, BdfReading& r) {
    const Box& box = r.box;
    const bool wanted = r.code >= 0 && r.code <= 0x10FFFF && tv::unicode_to_cp437(static_cast<char32_t>(r.code)) >= 0;
    const int top = box.yoff + box.height - 1;
    if (wanted) {
        r.bitmap_bytes += (static_cast<std::size_t>(box.width) + 7) / 8 * static_cast<std::size_t>(box.height);
        if (r.bitmap_bytes > max_bitmap_bytes)
            damaged(r.line_number, "its glyphs' boxes hold more dots than any font's letters");
    }
    Bitmap dots = wanted ? blank_bitmap(box.xoff, top, box.width, box.height) : Bitmap{};
    for (int k = 0; k < box.height; ++k) {
        std::string hex;
        if (!std::getline(in, hex)) damaged(r.line_number, "a bitmap ends early");
        ++r.line_number;
        while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' ')) hex.pop_back();
        for (const char c : hex)
            if (hex_digit(c) < 0) damaged(r.line_number, "\"" + shown(hex) + "\" is not a row of the bitmap");
        if (!wanted) continue;
        for (int x = 0; x < box.width; ++x) {
            const std::size_t digit = static_cast<std::size_t>(x / 4);
            if (digit >= hex.size()) break;
            if (hex_digit(hex[digit]) >> (3 - x % 4) & 1) set(dots, box.xoff + x, top - k);
        }
    }
    if (wanted) {
        crop(dots);
        r.font.glyphs[static_cast<char32_t>(r.code)] = std::move(dots);
    }
    r.widest = std::max(r.widest, r.advance);
    if (r.code == 'M') r.font.cell_width = r.advance;
}

// One line of the file outside a bitmap: a keyword and its value.
void read_line(std::istream& in, const std::string& line, BdfReading& r) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    std::string value;
    std::getline(words >> std::ws, value);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const std::string first = value.substr(0, value.find(' '));
    const int n = r.line_number;
    if (key == "FONT_ASCENT") r.font.ascent = to_metric(value, n), r.has_ascent = true;
    else if (key == "FONT_DESCENT") r.font.descent = to_metric(value, n), r.has_descent = true;
    else if (key == "CAP_HEIGHT") r.font.cap_height = to_metric(value, n);
    else if (key == "X_HEIGHT") r.font.x_height = to_metric(value, n);
    else if (key == "FONTBOUNDINGBOX") r.bounds = to_box(key, value, n), r.has_bounds = true;
    else if (key == "CHARSET_REGISTRY") r.registry = unquoted(value);
    else if (key == "CHARSET_ENCODING") r.encoding_name = unquoted(value);
    else if (key == "STARTCHAR") r.code = -1, r.advance = 0;
    else if (key == "ENCODING") r.code = to_long(first, n);
    else if (key == "DWIDTH") r.advance = to_metric(first, n);
    else if (key == "BBX") r.box = to_box(key, value, n);
    else if (key == "BITMAP") read_bitmap(in, r);
}

// The font once every line is read: a character set that is Unicode (or
// Latin-1, its first 256), and the cell completed.
SourceFont finished_font(BdfReading& r) {
    if (!r.registry.empty() && r.registry != "ISO10646" && !(r.registry == "ISO8859" && r.encoding_name == "1"))
        throw ImportError("uses the character set " + r.registry + "-" + r.encoding_name + ", not Unicode");
    // Without the properties the cell is the font's bounding box, as the
    // X server takes it.
    if (r.has_bounds && !r.has_ascent) r.font.ascent = r.bounds.height + r.bounds.yoff;
    if (r.has_bounds && !r.has_descent) r.font.descent = -r.bounds.yoff;
    if (r.font.cell_width == 0) r.font.cell_width = r.widest;
    return std::move(r.font);
}

}  // namespace

SourceFont read_bdf(const std::vector<unsigned char>& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    BdfReading reading;
    std::string line;
    while (std::getline(in, line)) {
        ++reading.line_number;
        read_line(in, line, reading);
    }
    return finished_font(reading);
}

}  // namespace tvfont
