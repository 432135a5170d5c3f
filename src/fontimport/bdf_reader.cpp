#include <sstream>
#include <string>

#include "fontimport/source_font.h"

namespace tvfont {

namespace {

int to_int(const std::string& word) {
    try {
        return std::stoi(word);
    } catch (const std::exception&) {
        throw ImportError("is a damaged BDF file (\"" + word + "\" is no number)");
    }
}

std::string unquoted(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

SourceFont read_bdf(const std::vector<unsigned char>& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    SourceFont font;
    std::string registry, encoding_name;
    long code = -1;
    int width = 0, height = 0, xoff = 0, yoff = 0, advance = 0;
    int widest = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::string value;
        std::getline(words >> std::ws, value);
        if (!value.empty() && value.back() == '\r') value.pop_back();
        if (key == "FONT_ASCENT") font.ascent = to_int(value);
        else if (key == "FONT_DESCENT") font.descent = to_int(value);
        else if (key == "CAP_HEIGHT") font.cap_height = to_int(value);
        else if (key == "X_HEIGHT") font.x_height = to_int(value);
        else if (key == "CHARSET_REGISTRY") registry = unquoted(value);
        else if (key == "CHARSET_ENCODING") encoding_name = unquoted(value);
        else if (key == "STARTCHAR") code = -1, advance = 0;
        else if (key == "ENCODING") code = to_int(value.substr(0, value.find(' ')));
        else if (key == "DWIDTH") advance = to_int(value.substr(0, value.find(' ')));
        else if (key == "BBX") {
            std::istringstream v(value);
            if (!(v >> width >> height >> xoff >> yoff) || width < 0 || height < 0)
                throw ImportError("is a damaged BDF file (BBX " + value + ")");
        } else if (key == "BITMAP") {
            Dots dots;
            for (int k = 0; k < height; ++k) {
                std::string hex;
                if (!std::getline(in, hex)) throw ImportError("is a damaged BDF file (a bitmap ends early)");
                while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' ')) hex.pop_back();
                for (int x = 0; x < width; ++x) {
                    const std::size_t digit = static_cast<std::size_t>(x / 4);
                    if (digit >= hex.size()) break;
                    const int nibble = std::stoi(hex.substr(digit, 1), nullptr, 16);
                    if (nibble >> (3 - x % 4) & 1) dots.insert({xoff + x, yoff + height - 1 - k});
                }
            }
            if (code >= 0) font.glyphs[static_cast<char32_t>(code)] = std::move(dots);
            widest = std::max(widest, advance);
            if (code == 'M') font.cell_width = advance;
        }
    }
    if (!registry.empty() && registry != "ISO10646" && !(registry == "ISO8859" && encoding_name == "1"))
        throw ImportError("uses the character set " + registry + "-" + encoding_name + ", not Unicode");
    if (font.cell_width == 0) font.cell_width = widest;
    return font;
}

}  // namespace tvfont
