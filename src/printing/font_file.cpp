#include "printing/font_file.h"

#include "base/numbers.h"

namespace tv {

OpenFont open_font;

int letter_rows(const FontDims& d) { return d.cap_height + d.descender; }
int letter_cells(const FontDims& d) { return d.cap_width + d.spacing; }
int record_length(const FontDims& d) { return (letter_cells(d) + 2) * letter_rows(d); }

FontDims parse_font_header(const std::uint8_t* bytes, std::size_t n) {
    int values[5];
    for (int f = 0; f < 5; ++f) {
        std::string field(4, ' ');
        for (int k = 0; k < 4; ++k) {
            const std::size_t at = static_cast<std::size_t>(f * 4 + k);
            if (at < n) field[static_cast<std::size_t>(k)] = static_cast<char>(bytes[at]);
        }
        values[f] = static_cast<int>(round_even(numeric_value(field)));
    }
    return FontDims{values[0], values[1], values[2], values[3], values[4]};
}

bool dims_usable(const FontDims& d) {
    const int h = letter_rows(d);
    const int w = letter_cells(d);
    return d.cap_height >= 1 && d.cap_width >= 1 && d.spacing >= 0 && d.descender >= 0 &&
           d.lower_height >= 0 && d.lower_height <= d.cap_height && h <= max_letter_rows &&
           w <= max_letter_cells;
}

// The shortest font file: one that holds the first header field.
constexpr std::int64_t shortest_font = 4;

std::string font_file_fault(const std::string& path, const std::string& file_name) {
    const std::int64_t size = file_size(path);
    if (size < 0) return file_name + " font file is not on the disk. Press a key.";
    if (!is_regular_file(path)) return file_name + " is not a usable font file. Press a key.";
    if (size < shortest_font)
        return "The font file " + file_name + " is damaged: it is too short. Press a key.";
    const auto dims = font_dimensions_at(path);
    if (dims && !dims_usable(*dims))
        return "The font file " + file_name + " is damaged: its letter sizes are wrong. Press a key.";
    return {};
}

std::string font_path(std::string_view font_name) {
    return find_font_file(std::string(font_name) + ".FNT");
}

std::optional<FontDims> read_font_dimensions(std::string_view font_name) {
    return font_dimensions_at(font_path(font_name));
}

std::optional<FontDims> font_dimensions_at(const std::string& path) {
    const std::int64_t size = file_size(path);
    if (size < 0) return std::nullopt;
    // A folder, a FIFO or a device holds no letters (and a FIFO's open
    // could wait for ever): dimensions that no letter can have.
    if (!is_regular_file(path) || size < shortest_font) return FontDims{0, 0, 0, 0, 0};
    BinaryFile f = open_binary(path);
    std::uint8_t header[20];
    const std::size_t got = read_at(f, 0, header, sizeof header);
    close_file(f);
    return parse_font_header(header, got);
}

int highest_letter_code(std::int64_t file_length, int length) {
    if (length <= 0) return 32;
    return static_cast<int>(round_even(static_cast<double>(file_length) / length + 31));
}

void open_letters(const std::string& path, const FontDims& dims) {
    close_font();
    use_letters(open_binary(path), dims);
}

void use_letters(BinaryFile file, const FontDims& dims) {
    close_font();
    open_font.dims = dims;
    open_font.rows = letter_rows(dims);
    open_font.cells = letter_cells(dims);
    open_font.length = record_length(dims);
    open_font.file = file;
    open_font.highest_code = highest_letter_code(open_font.file.size, open_font.length);
}

void close_font() {
    if (open_font.file.fd >= 0) close_file(open_font.file);
}

void read_letter(int code, std::vector<std::uint8_t>& dots) {
    const int h = open_font.rows;
    const int w = open_font.cells;
    dots.assign(static_cast<std::size_t>(h * w), 0);
    if (code < 33 || code > open_font.highest_code || open_font.file.fd < 0) return;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(open_font.length), ' ');
    const std::int64_t offset = static_cast<std::int64_t>(code - 32) * open_font.length;
    read_at(open_font.file, offset, record.data(), record.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            dots[static_cast<std::size_t>(r * w + c)] =
                record[static_cast<std::size_t>(r * (w + 2) + c)] == 'B';
}

}  // namespace tv
