// Bitmap font files (NAME.FNT): a header record with the five font
// dimensions, then one fixed-size record per character code from 33 up,
// each H rows of W cells ("B" = dot) followed by CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tv {

struct FontDims {
    int cap_height = 12;
    int cap_width = 5;
    int spacing = 1;
    int lower_height = 8;
    int descender = 3;
};

constexpr int max_letter_rows = 22;
constexpr int max_letter_cells = 22;

// Rows per letter H, cells per row W, record length L = (W + 2) * H.
int letter_rows(const FontDims& d);
int letter_cells(const FontDims& d);
int record_length(const FontDims& d);

// The dimensions from a 20-byte header (either 4-byte field layout:
// "12  " or "  12"); missing bytes read as blanks.
FontDims parse_font_header(const std::uint8_t* bytes, std::size_t n);

// True when the dimensions describe a letter this program can draw and
// could have written: capitals of at least 1 row and 1 column, no
// negative spacing or descender, a lower-case height from 0 to the
// capital height, 1..22 rows and 1..22 cells. A header that says 9999 or
// -5 is a damaged file.
bool dims_usable(const FontDims& d);

// What keeps the font file at `path` from being used, said in a message
// that names it `file_name` ("NAME.FNT") and ends asking for a key: not
// there, not a file, too short to hold its dimensions, or dimensions that
// no font has. Empty for a usable font.
std::string font_file_fault(const std::string& path, const std::string& file_name);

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
    int rows = 0;   // H
    int cells = 0;  // W
    int length = 0; // L
    int highest_code = 32;
    BinaryFile file;
};
extern OpenFont open_font;

// Opens the letters of the font file at `path`, whose dimensions were
// read; computes the highest letter code from the file length.
void open_letters(const std::string& path, const FontDims& dims);
// The same for a font file already open (for example one held in memory);
// the font takes the file over and closes it.
void use_letters(BinaryFile file, const FontDims& dims);
void close_font();

// Highest letter code for a file of `file_length` bytes and records of
// `length` bytes: length ratio + 31, rounded half to even.
int highest_letter_code(std::int64_t file_length, int length);

// The H x W dots of a character (row-major, top row first); all clear for
// codes below 33 or above the highest letter code. Bytes of a record that
// lie past the end of the file read as no dot.
void read_letter(int code, std::vector<std::uint8_t>& dots);

}  // namespace tv
