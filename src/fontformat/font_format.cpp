/*
 * Converts between FontDims and the bytes of font file records, and finds a letter's record from
 * its code. Every size comes from letter_rows, letter_cells and record_length, so each header and
 * letter record built here is L bytes, rows W + 2 bytes apart with CR LF last. Readers take a
 * pointer and a count, not a file; bytes past the count read as blanks or as no dot.
 */
#include "fontformat/font_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "base/numbers.h"

namespace tv {

int letter_rows(const FontDims& d) { return d.cap_height + d.descender; }
int letter_cells(const FontDims& d) { return d.cap_width + d.spacing; }
// With the default dimensions: H = 12 + 3 = 15, W = 5 + 1 = 6, L = (6 + 2) x 15 = 120.
int record_length(const FontDims& d) { return (letter_cells(d) + 2) * letter_rows(d); }

FontDims parse_font_header(const std::uint8_t* bytes, std::size_t n) {
    int values[5];
    // Field f is bytes 4f to 4f + 3, in the order FontDims is built from below.
    for (int f = 0; f < 5; ++f) {
        std::string field(4, ' ');
        for (int k = 0; k < 4; ++k) {
            const std::size_t at = static_cast<std::size_t>(f * 4 + k);
            if (at < n) field[static_cast<std::size_t>(k)] = static_cast<char>(bytes[at]);
        }
        // The field's leading number, rounded half to even (four bytes:
        // at most 9999).
        values[f] = static_cast<int>(round_even(numeric_value(field)));
    }
    return FontDims{values[0], values[1], values[2], values[3], values[4]};
}

bool dims_usable(const FontDims& d) {
    const int h = letter_rows(d);
    const int w = letter_cells(d);
    return d.cap_height >= 1 && d.cap_width >= 1 && d.spacing >= 0 && d.descender >= 0 && d.lower_height >= 0 &&
           d.lower_height <= d.cap_height && h <= max_letter_rows && w <= max_letter_cells;
}

int highest_letter_code(std::int64_t file_length, int length) {
    // A length of zero or less gives 32, one below first_letter_code: no letters.
    if (length <= 0) return first_letter_code - 1;
    // A header and k letters are k + 1 records, so the ratio + 31 is k + 32, the last code; with L
    // = 120 a 360-byte file gives 34. The default rounding mode sends halves to even.
    const double code = std::nearbyint(static_cast<double>(file_length) / length + 31);
    return code >= INT_MAX ? INT_MAX : static_cast<int>(code);
}

// The header is record 1 at offset 0, so with L = 120 code 33 starts at 120 and code 34 at 240.
std::int64_t letter_offset(int code, int length) { return static_cast<std::int64_t>(code - 32) * length; }

std::string header_fields(const FontDims& d, bool right_justified) {
    std::string out;
    for (int v : {d.cap_height, d.cap_width, d.spacing, d.lower_height, d.descender}) {
        std::string digits = std::to_string(v);
        // A value longer than four characters keeps its first four: 12345 is written 1234.
        digits.resize(std::min<std::size_t>(digits.size(), 4));
        const std::string pad(4 - digits.size(), ' ');
        out += right_justified ? pad + digits : digits + pad;
    }
    return out;
}

std::string header_record(const FontDims& d) {
    std::string record = header_fields(d, false);
    record.resize(static_cast<std::size_t>(record_length(d)), ' ');
    return record;
}

std::string editing_header_record(const FontDims& d) {
    const std::string image = blank_letter_image(d);
    // The fields replace the image's first 20 bytes; with 8-byte rows they cover two rows and half
    // the third. When L is under 20, the resize below keeps only L bytes of the fields.
    std::string record = header_fields(d, true) + image.substr(std::min<std::size_t>(20, image.size()));
    record.resize(static_cast<std::size_t>(record_length(d)), ' ');
    return record;
}

std::string blank_letter_image(const FontDims& d) {
    std::string row(static_cast<std::size_t>(letter_cells(d)), ' ');
    row += "\r\n";
    std::string image;
    for (int r = 0; r < letter_rows(d); ++r) image += row;
    return image;
}

std::string letter_record(const FontDims& d, const std::vector<std::uint8_t>& dots) {
    const int w = letter_cells(d);
    std::string record = blank_letter_image(d);
    // dots must hold at least W x H entries; dot r * W + c goes to byte r * (W + 2) + c, skipping
    // each row's CR LF.
    for (int r = 0; r < letter_rows(d); ++r)
        for (int c = 0; c < w; ++c)
            if (dots[static_cast<std::size_t>(r * w + c)]) record[static_cast<std::size_t>(r * (w + 2) + c)] = 'B';
    return record;
}

void record_dots(const FontDims& d, const std::uint8_t* record, std::size_t n, std::vector<std::uint8_t>& dots) {
    const int h = letter_rows(d), w = letter_cells(d);
    dots.assign(static_cast<std::size_t>(h * w), 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const std::size_t at = static_cast<std::size_t>(r * (w + 2) + c);
            dots[static_cast<std::size_t>(r * w + c)] = at < n && record[at] == 'B';
        }
}

}  // namespace tv
