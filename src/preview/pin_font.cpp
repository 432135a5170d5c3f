#include "preview/pin_font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "preview/deflate.h"
#include "preview/units.h"

namespace tv::preview {

namespace {

// A 9-pin dot's square in glyph units (1/1440 by 1/216 inch), and the
// distance between two pins.
constexpr int nine_dot_width = x_units_per_inch / 72;  // 20
constexpr int dot_height = 3;
constexpr int nine_pin_pitch = 3;
static_assert(pin_pitch == nine_pin_pitch * units_per_job_unit, "9-pin glyphs are drawn in 1/216 inch");

// The glyph box's right and bottom edges, `raised` above the origin.
std::string glyph_box(Pins kind, int raised) {
    if (kind == Pins::nine) return "20 " + std::to_string(8 * nine_pin_pitch + dot_height - raised);
    char box[32];
    std::snprintf(box, sizeof box, "10 %g", 7 * fine_pin_pitch + 7.5 - raised);
    return box;
}

std::string glyph_name(int b) {
    char name[16];
    std::snprintf(name, sizeof name, "/p%02X", b);
    return name;
}

}  // namespace

std::string pin_glyph(std::uint8_t b, int raised, Pins kind) {
    static_assert(nine_dot_width == 20 && dot_height == 3 && nine_pin_pitch == 3,
                  "the dot's path below is written for these sizes");
    static_assert(dot_width(Pins::twenty_four) == 10 && dot_height2(Pins::twenty_four) == 15 && fine_pin_pitch == 6,
                  "the 24-pin dot's path below is written for these sizes");
    std::string s = "0 0 0 " + std::to_string(-raised) + " " + glyph_box(kind, raised) + " d1\n";
    for (int k = 0; k < 8; ++k) {
        if (!(b & (0x80u >> k))) continue;
        if (kind != Pins::nine) {
            // Centre (5, top + 3.75), radii 5 across and 3.75 down, both
            // 1/288 inch.
            const double top = k * fine_pin_pitch - raised, c = top + 3.75;
            char path[320];
            std::snprintf(path, sizeof path,
                          "10 %g m 10 %g 7.76 %g 5 %g c 2.24 %g 0 %g 0 %g c "
                          "0 %g 2.24 %g 5 %g c 7.76 %g 10 %g 10 %g c\n",
                          c, c + 2.07, top + 7.5, top + 7.5, top + 7.5, c + 2.07, c, c - 2.07, top, top, top, c - 2.07,
                          c);
            s += path;
            continue;
        }
        // A circle of four Bézier curves (control points 0.5523 of the
        // radius from the axes) in the dot's square: centre (10, top +
        // 1.5), radii 10 across and 1.5 down, both 1/144 inch.
        const int top = k * nine_pin_pitch - raised;
        char path[256];
        std::snprintf(path, sizeof path,
                      "20 %g m 20 %g 15.52 %d 10 %d c 4.48 %d 0 %g 0 %g c "
                      "0 %g 4.48 %d 10 %d c 15.52 %d 20 %g 20 %g c\n",
                      top + 1.5, top + 2.33, top + 3, top + 3, top + 3, top + 2.33, top + 1.5, top + 0.67, top, top,
                      top, top + 0.67, top + 1.5);
        s += path;
    }
    if (b) s += "f\n";
    return s;
}

namespace {

// Writes one of the fonts as object `font`, its glyphs drawn `raised`
// units above their origin, with the glyphs of `used`.
void write_font(PdfFile& pdf, std::uint32_t font, std::array<bool, 256> used, int raised, std::uint32_t to_unicode,
                Pins kind) {
    int first = -1, last = 0;
    for (int b = 0; b < 256; ++b)
        if (used[b]) {
            if (first < 0) first = b;
            last = b;
        }
    if (first < 0) used[0] = true, first = last = 0;
    // The glyph procedures first, then the table that names them.
    std::string procs = "<<", differences = "[", widths = "[";
    std::vector<std::uint8_t> packed;
    int listed = 0;
    for (int b = first; b <= last; ++b) {
        widths += (b - first) % 32 == 0 ? "\n0" : " 0";
        if (!used[b]) continue;
        deflate_text(pin_glyph(static_cast<std::uint8_t>(b), raised, kind), packed);
        const std::uint32_t n = pdf_stream(pdf, 0, "/Filter /FlateDecode ", packed.data(), packed.size());
        const char* space = listed++ % 8 == 0 ? "\n" : " ";
        procs += space + glyph_name(b) + " " + std::to_string(n) + " 0 R";
        differences += space + std::to_string(b) + " " + glyph_name(b);
    }
    const std::uint32_t char_procs = pdf_object(pdf, 0, procs + " >>");
    pdf_object(pdf, font,
               "<< /Type /Font /Subtype /Type3 /FontBBox [ 0 " + std::to_string(-raised) + " " +
                   glyph_box(kind, raised) + " ] /FontMatrix [ 1 0 0 1 0 0 ] /CharProcs " + std::to_string(char_procs) +
                   " 0 R\n/Encoding << /Type /Encoding /Differences " + differences + " ] >>\n/FirstChar " +
                   std::to_string(first) + " /LastChar " + std::to_string(last) + " /Widths " + widths +
                   " ]\n/ToUnicode " + std::to_string(to_unicode) + " 0 R /Resources << >> >>");
}

}  // namespace

void write_pin_fonts(PdfFile& pdf, PinFonts fonts, const GlyphsUsed& used, Pins kind) {
    std::array<bool, 256> pin, raised;
    std::copy(used.begin(), used.begin() + 256, pin.begin());
    std::copy(used.begin() + 256, used.end(), raised.begin());
    // Every glyph stands for a space: the pins are ink, not letters (the
    // letters are the text layer's). Each extractor takes a space for
    // none, where U+0000 comes out of some as a NUL (ghostscript's
    // txtwrite) or as U+FFFD (mupdf), and a name or code of no known letter
    // as itself; the page's pins are also marked as an artifact
    // (preview/vector_page.h), which readers of tagged PDF leave out.
    std::string map;
    for (int b = 0; b < 256; ++b) {
        if (b % 100 == 0)
            map += std::string(b ? "endbfchar\n" : "") + std::to_string(std::min(100, 256 - b)) + " beginbfchar\n";
        char entry[24];
        std::snprintf(entry, sizeof entry, "<%02X> <0020>\n", b);
        map += entry;
    }
    map += "endbfchar\n";
    const std::uint32_t nothing = write_to_unicode(pdf, map);
    write_font(pdf, fonts.pin, pin, 0, nothing, kind);
    write_font(pdf, fonts.raised, raised, raised_by_of(kind), nothing, kind);
}

}  // namespace tv::preview
