// Checks one imported font against its source, for bench/import_all.sh:
// prints a word for each fault (one line each), "latin" first when the
// source is a Latin text font, nothing else.
//   empty C   a mark of ! ' | : . , ; that has dots in the source is empty
//   stem C    1 I i l T keeps no vertical run of 3 dots (the source has one)
//   same A B  two letters that differ in the source are identical
//   range     the dimensions lie outside what the font editor accepts
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "fontformat/font_format.h"
#include "fontimport/source_font.h"

namespace {

bool drawn_by_rule(int code) { return (code >= 176 && code <= 223) || code == 254; }

int longest_column_run_source(const tvfont::Bitmap& dots) {
    int best = 0;
    tvfont::for_each_dot(dots, [&](int x, int y) {
        if (tvfont::test(dots, x, y + 1)) return;  // count from the top of each run
        int run = 0;
        while (tvfont::test(dots, x, y - run)) ++run;
        best = std::max(best, run);
    });
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: import_check SOURCE FONT.FNT\n", stderr);
        return 2;
    }
    tvfont::SourceFont source;
    try {
        source = tvfont::read_source_font(argv[1]);
    } catch (const std::exception& e) {
        std::printf("unreadable %s\n", e.what());
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 20) {
        std::printf("unreadable font\n");
        return 1;
    }
    const tv::FontDims dims = tv::parse_font_header(reinterpret_cast<const std::uint8_t*>(bytes.data()), 20);
    const int cap = dims.cap_height, width = dims.cap_width, spacing = dims.spacing, lower = dims.lower_height,
              desc = dims.descender;
    const int rows = tv::letter_rows(dims), cells = tv::letter_cells(dims);
    if (rows < 1 || rows > tv::max_letter_rows || cells < 1 || cells > tv::max_letter_cells) {
        std::printf("range %d %d %d %d %d\n", cap, width, spacing, lower, desc);
        return 0;
    }
    const auto record = static_cast<std::size_t>(tv::record_length(dims));
    auto letter = [&](int code) {
        std::vector<bool> dots(static_cast<std::size_t>(rows * cells));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cells; ++c) {
                const std::size_t at =
                    static_cast<std::size_t>(code - 32) * record + static_cast<std::size_t>(r * (cells + 2) + c);
                dots[static_cast<std::size_t>(r * cells + c)] = at < bytes.size() && bytes[at] == 'B';
            }
        return dots;
    };
    auto glyph = [&](int code) -> const tvfont::Bitmap* {
        const auto found = source.glyphs.find(tv::cp437_to_unicode(static_cast<std::uint8_t>(code)));
        return found == source.glyphs.end() ? nullptr : &found->second;
    };
    bool latin = true;
    for (const char* p = "AZaz!'|:.,;1IilT"; *p; ++p) latin = latin && glyph(*p) && !tvfont::empty(*glyph(*p));
    if (latin) std::printf("latin\n");
    for (const char* p = "!'|:.,;"; *p; ++p) {
        const auto* g = glyph(*p);
        if (!g || tvfont::empty(*g)) continue;
        const auto dots = letter(*p);
        bool any = false;
        for (bool d : dots) any = any || d;
        if (!any) std::printf("empty %c\n", *p);
    }
    for (const char* p = "1IilT"; *p; ++p) {
        const auto* g = glyph(*p);
        if (!g || longest_column_run_source(*g) < 3) continue;
        const auto dots = letter(*p);
        int best = 0;
        for (int c = 0; c < cells; ++c)
            for (int r = 0, run = 0; r < rows; ++r) {
                run = dots[static_cast<std::size_t>(r * cells + c)] ? run + 1 : 0;
                best = std::max(best, run);
            }
        if (best < 3) std::printf("stem %c\n", *p);
    }
    std::vector<std::vector<bool>> letters;
    for (int code = 33; code <= 254; ++code) letters.push_back(letter(code));
    for (int a = 33; a <= 254; ++a)
        for (int b = a + 1; b <= 254; ++b) {
            if (drawn_by_rule(a) || drawn_by_rule(b)) continue;
            const auto *ga = glyph(a), *gb = glyph(b);
            if (!ga || !gb || *ga == *gb) continue;
            if (letters[static_cast<std::size_t>(a - 33)] == letters[static_cast<std::size_t>(b - 33)])
                std::printf("same %d %d\n", a, b);
        }
    const int most_spacing = std::min(tv::max_spacing, tv::max_letter_cells - width);
    if (cap < tv::min_capital || cap > tv::max_capital || width < tv::min_capital || width > tv::max_capital ||
        spacing < 0 || spacing > most_spacing || lower < tv::min_capital || lower > cap || desc < 0 ||
        desc > tv::max_letter_rows - cap)
        std::printf("range %d %d %d %d %d\n", cap, width, spacing, lower, desc);
    return 0;
}
