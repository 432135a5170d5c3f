// The pin font: a Type 3 font whose glyphs are the columns of pins a data
// byte fires, so that a graphics line is drawn as a run of text, a glyph a
// column, just as the head struck it.
//
// Glyph space is 1/1440 inch across and the paper's own step down, y down:
// for the 9-pin printer 1/216 inch, glyph b holding a round dot 1/72 inch
// across (20 by 3 units, the pin's size, as the raster preview draws it)
// for each set bit, bit 7 the top pin, the dots 3 units apart; for the
// 24-pin printer 1/1080 inch, the dots 1/144 inch across (10 by 7.5
// units) and 6 units (1/180 inch) apart, a column's three bytes three rows
// of glyphs. The top dot's square is at the origin. Every
// glyph has no width: the columns' spacing is the text's character
// spacing, so one font serves every density. A ninth pin is glyph 0x80
// set one pin pitch lower.
//
// The raised pin font has the same glyphs drawn eight pins higher, above
// the origin: a line that begins above the sheet's top edge (one that ran on
// from the sheet before) is placed with it, so that no run's origin lies
// off the page, where some viewers (cairo) drop the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "preview/pdf_file.h"
#include "preview/units.h"

namespace tv::preview {

// The glyphs a file's pages show: byte b of the pin font at b, of the
// raised pin font at 256 + b.
using GlyphsUsed = std::array<bool, 512>;

// How far the raised pin font draws its glyphs above their origin, in
// glyph units down the sheet: eight pins.
constexpr int raised_by_of(Pins kind) { return kind == Pins::nine ? 24 : 8 * fine_pin_pitch; }
constexpr int raised_by = raised_by_of(Pins::nine);

// The glyph procedure of byte `b`, its dots drawn `raised` units above
// where the pin font draws them.
std::string pin_glyph(std::uint8_t b, int raised = 0, Pins kind = Pins::nine);

// The objects of the two fonts, reserved when a page first uses them.
struct PinFonts {
    std::uint32_t pin = 0, raised = 0;
};

// Writes the pin font and the raised pin font as the objects of `fonts`,
// each with its glyphs in `used` (glyph 0 when none is), and their glyph
// procedures as objects of their own.
void write_pin_fonts(PdfFile& pdf, PinFonts fonts, const GlyphsUsed& used, Pins kind = Pins::nine);

}  // namespace tv::preview
