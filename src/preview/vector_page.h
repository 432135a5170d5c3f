// A sheet drawn as vector shapes: the content stream of a PDF page that
// shows each graphics line struck on the sheet as a run of text in the pin
// font (preview/pin_font.h), a glyph a column, placed where the head
// began the line and advancing by the line's own column spacing, the
// whole marked as an artifact (marked content /Artifact): ink, not text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "preview/pin_font.h"
#include "preview/pin_lines.h"
#include "preview/units.h"

namespace tv::preview {

// The names the page's resources give the pin font and the raised one.
constexpr const char* pin_font_name = "/P";
constexpr const char* raised_font_name = "/R";

// Writes the page's content stream for a sheet `height_pt` high (as the
// page's box says), struck by a printer of the kind, into `buffer`, which
// it keeps as a scratch area that only grows, and returns the stream (a
// view into `buffer`); notes the glyphs it shows in `used`.
std::string_view vector_page(const PinLines& sheet, const std::string& height_pt, std::string& buffer, GlyphsUsed& used,
                             Pins kind = Pins::nine);

}  // namespace tv::preview
