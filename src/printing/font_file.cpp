/*
 * Finds, checks and reads font files, and keeps the font open for printing in
 * printing_state.open_font. The fault checks run from cheapest to costliest: existence, kind,
 * length, then the header's dimensions and, for printing, whether the file's length reaches any
 * letter. open_letters or use_letters must come before read_letter; they fill in the dimensions,
 * record length and highest code that read_letter uses to find a letter's bytes.
 */
#include "printing/font_file.h"
#include "printing/printing_state.h"

namespace tv {

// The shortest font file: one that holds the first header field.
constexpr std::int64_t shortest_font = 4;

std::string font_file_fault(const std::string& path, const std::string& file_name) {
    const std::int64_t size = file_size(path);
    // A negative size stands for no file, so this is checked before the file's kind.
    if (size < 0) return file_name + " font file is not on the disk. Press a key.";
    if (!is_regular_file(path)) return file_name + " is not a usable font file. Press a key.";
    if (size < shortest_font) return "The font file " + file_name + " is damaged: it is too short. Press a key.";
    const auto dims = font_dimensions_at(path);
    // A header that yields no dimensions at all is not refused here; only dimensions read and
    // found unusable are.
    if (dims && !dims_usable(*dims))
        return "The font file " + file_name + " is damaged: its letter sizes are wrong. Press a key.";
    return {};
}

std::string font_print_fault(const std::string& path, const std::string& file_name) {
    if (std::string fault = font_file_fault(path, file_name); !fault.empty()) return fault;
    const auto dims = font_dimensions_at(path);
    // The file's length and record length set the highest code; below the first letter code no
    // letter record is there to print.
    if (dims && highest_letter_code(file_size(path), record_length(*dims)) < first_letter_code)
        return "The font file " + file_name + " is damaged: it holds no letters. Press a key.";
    return {};
}

std::string font_path(std::string_view font_name) { return find_font_file(std::string(font_name) + ".FNT"); }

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
    // `got` can fall short of 20 bytes in a short file, so the header parser is given the count
    // actually read.
    const std::size_t got = read_at(f, 0, header, sizeof header);
    close_file(f);
    return parse_font_header(header, got);
}

void open_letters(const std::string& path, const FontDims& dims) {
    close_font();
    use_letters(open_binary(path), dims);
}

void use_letters(BinaryFile file, const FontDims& dims) {
    // Any font already open is closed first, so open_font holds one file at a time.
    close_font();
    printing_state.open_font.dims = dims;
    printing_state.open_font.rows = letter_rows(dims);
    printing_state.open_font.cells = letter_cells(dims);
    printing_state.open_font.length = record_length(dims);
    printing_state.open_font.file = file;
    printing_state.open_font.highest_code =
        highest_letter_code(printing_state.open_font.file.size, printing_state.open_font.length);
}

void close_font() {
    if (printing_state.open_font.file.fd >= 0) close_file(printing_state.open_font.file);
}

void read_letter(int code, std::vector<std::uint8_t>& dots) {
    // An out-of-range code or no open file gives a blank grid of rows × cells zeros, so callers
    // always get a full-sized letter.
    if (code < first_letter_code || code > printing_state.open_font.highest_code ||
        printing_state.open_font.file.fd < 0) {
        dots.assign(static_cast<std::size_t>(printing_state.open_font.rows * printing_state.open_font.cells), 0);
        return;
    }
    std::vector<std::uint8_t> record(static_cast<std::size_t>(printing_state.open_font.length));
    const std::size_t got = read_at(printing_state.open_font.file, letter_offset(code, printing_state.open_font.length),
                                    record.data(), record.size());
    // `got` is passed on because a record near the end of the file may be read short.
    record_dots(printing_state.open_font.dims, record.data(), got, dots);
}

}  // namespace tv
