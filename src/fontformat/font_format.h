// The font file (NAME.FNT), read and written: records of L = (W + 2) * H
// bytes. Record 1 is the header: the five font dimensions, each the
// decimal digits of its value in 4 bytes, left-justified ("12  ") or
// right-justified ("  12"), then filler. Record n from 2 on is the letter
// of character code n + 31: H rows of W cells, "B" a dot and any other
// byte none, each row ended by CR LF. No count, no magic: the number of
// letters follows from the file's length. Everything that reads or writes
// a font file (the print run, the font editor, the importer) goes through
// this; it touches no file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct FontDims {
    int cap_height = 12;   // rows from the top of a capital to the base line
    int cap_width = 5;     // columns of a capital
    int spacing = 1;       // blank columns at the right of every letter
    int lower_height = 8;  // rows of a lower-case letter above the base line
    int descender = 3;     // rows below the base line
    bool operator==(const FontDims&) const = default;
};

// The most rows a letter and cells a row a font file holds.
constexpr int max_letter_rows = 22;
constexpr int max_letter_cells = 22;
// What the font editor writes: capital height and width 4 to 20, spacing
// up to 9 (and the cells of a row), lower-case height 4 to the capital
// height, a descender up to the rows of a letter.
constexpr int min_capital = 4, max_capital = 20, max_spacing = 9;

// Rows per letter H, cells per row W, record length L = (W + 2) * H.
int letter_rows(const FontDims& d);
int letter_cells(const FontDims& d);
int record_length(const FontDims& d);

// The first letter code with a record, and the highest the font editor draws.
constexpr int first_letter_code = 33;
constexpr int last_drawn_code = 254;

// The dimensions from the first `n` bytes of a header (up to 20; missing
// bytes read as blanks): each field's leading number, blanks ignored,
// rounded to the nearest integer, a half to the even one.
FontDims parse_font_header(const std::uint8_t* bytes, std::size_t n);

// True when the dimensions describe a letter this program can draw and
// could have written: capitals of at least 1 row and 1 column, no
// negative spacing or descender, a lower-case height from 0 to the
// capital height, 1..22 rows and 1..22 cells. A header that says 9999 or
// -5 is a damaged file.
bool dims_usable(const FontDims& d);

// Highest letter code for a file of `file_length` bytes and records of
// `length` bytes: length ratio + 31, rounded half to even.
int highest_letter_code(std::int64_t file_length, int length);
// The byte offset of the record of a letter code (33 up).
std::int64_t letter_offset(int code, int length);

// The five dimensions as the 20 bytes of a header, each in 4 bytes,
// left-justified ("12  ") or right-justified ("  12").
std::string header_fields(const FontDims& d, bool right_justified);
// The header record a new font starts with: left-justified, blanks after.
std::string header_record(const FontDims& d);
// The header record the grid editor writes: right-justified, the rest
// from the blank letter image (CR LF where a letter's rows end).
std::string editing_header_record(const FontDims& d);
// The blank letter image: H times (W blanks, CR, LF).
std::string blank_letter_image(const FontDims& d);
// A letter record from W x H dots (row-major, top row first, non-zero a dot).
std::string letter_record(const FontDims& d, const std::vector<std::uint8_t>& dots);
// The W x H dots (1 or 0) of a letter record of which the first `n`
// bytes are at hand; the bytes past them read as no dot.
void record_dots(const FontDims& d, const std::uint8_t* record, std::size_t n, std::vector<std::uint8_t>& dots);

}  // namespace tv
