// Font files on disk: where a font is found, its dimensions, what keeps it
// from being used, and the letters of the font open for printing. The
// format itself: fontformat/font_format.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fontformat/font_format.h"
#include "platform/files.h"

namespace tv {

// What keeps the font file at `path` from being used, said in a message
// that names it `file_name` ("NAME.FNT") and ends asking for a key: not
// there, not a file, too short to hold its dimensions, or dimensions that
// no font has. Empty for a usable font.
std::string font_file_fault(const std::string& path, const std::string& file_name);
// The same for a font to print with, which must also hold a letter: a
// header alone (a font just begun in the font editor, or a cut file)
// would print blank pages.
std::string font_print_fault(const std::string& path, const std::string& file_name);

// Where a font named `font_name` (without ".FNT") is found.
std::string font_path(std::string_view font_name);

// The dimensions of the font file at `path` (as font_path finds it);
// nothing when the file does not exist; all 0, which no letter can have,
// when it is not a regular file or is shorter than 4 bytes (a damaged
// font).
std::optional<FontDims> font_dimensions_at(const std::string& path);
// The same for a font named without ".FNT".
std::optional<FontDims> read_font_dimensions(std::string_view font_name);

// The font open for printing (file role 1).
struct OpenFont {
    FontDims dims;
    int rows = 0;    // H
    int cells = 0;   // W
    int length = 0;  // L
    int highest_code = 32;
    BinaryFile file;
};

// Opens the letters of the font file at `path`, whose dimensions were
// read; computes the highest letter code from the file length.
void open_letters(const std::string& path, const FontDims& dims);
// The same for a font file already open (for example one held in memory);
// the font takes the file over and closes it.
void use_letters(BinaryFile file, const FontDims& dims);
void close_font();

// The H x W dots of a character (row-major, top row first); all clear for
// codes below 33 or above the highest letter code. Bytes of a record that
// lie past the end of the file read as no dot.
void read_letter(int code, std::vector<std::uint8_t>& dots);

}  // namespace tv
