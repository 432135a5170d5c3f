// The pin font: a Type 3 font whose glyphs are the columns of pins a data
// byte fires, so that a graphics line is drawn as a run of text, a glyph a
// column, just as the head struck it.
//
// Glyph space is the sheet's own exact units (preview/units.h), y down:
// glyph b holds a round dot 1/72 inch across (20 by 3 units, the pin's
// size, as the raster preview draws it) for each set bit, bit 7 the top
// pin, the dots 3 units apart, the top dot's square at the origin. Every
// glyph has no width: the columns' spacing is the text's character
// spacing, so one font serves every density. A ninth pin is glyph 0x80
// set one pin pitch lower.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "preview/pdf_file.h"

namespace tv::preview {

// The glyphs a file's pages show.
using GlyphsUsed = std::array<bool, 256>;

// The glyph procedure of byte `b`.
std::string pin_glyph(std::uint8_t b);

// Writes the font as object `font` (reserved earlier), with the glyphs in
// `used` (glyph 0 when none is), and its glyph procedures as objects of
// their own.
void write_pin_font(PdfFile& pdf, std::uint32_t font, GlyphsUsed used);

}  // namespace tv::preview
