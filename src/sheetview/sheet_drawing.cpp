/*
 * Turns a sheet's dot grid into what the terminal draws. zoomed first cuts the part in view out of
 * the sheet and scales it to cell dots, counting printer dots per square when shrinking and
 * repeating each dot 2 by 2 when doubled. braille_rows, block_rows and sixel_image then render
 * that grid: the first reuses the preview's braille text, converted from UTF-8 to code points; the
 * last hands a one-byte-per-pixel palette image to libsixel and collects its output into a string.
 */
#include "sheetview/sheet_drawing.h"

#include <sixel.h>

#include <algorithm>
#include <memory>

#include "base/program_error.h"

namespace tv::view {

namespace {

// Index of (x, y) in the row-major `set` vector, computed in size_t rather than int.
std::size_t place(const preview::DotGrid& g, std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(g.columns) + static_cast<std::size_t>(x);
}

// The printer dots set in the square `size` wide from (x, y), those off
// the sheet counted blank.
int dots_in(const preview::DotGrid& g, std::int64_t x, std::int64_t y, int size) {
    // Clips the square to the grid on both ends: with x = -2, size 4 and 10 columns, only columns
    // 0 and 1 are counted.
    const std::int64_t x_end = std::min<std::int64_t>(x + size, g.columns);
    const std::int64_t y_end = std::min<std::int64_t>(y + size, g.rows);
    int count = 0;
    for (std::int64_t row = std::max<std::int64_t>(y, 0); row < y_end; ++row)
        for (std::int64_t col = std::max<std::int64_t>(x, 0); col < x_end; ++col)
            count += g.at(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)) ? 1 : 0;
    return count;
}

// UTF-8 of the braille block (three bytes a cell) back to code points.
std::u32string cells_of(const std::string& utf8) {
    std::u32string cells;
    // Each cell is three UTF-8 bytes whose low 4, 6 and 6 bits make the code point; E2 A0 80 gives
    // U+2800. The i + 2 bound drops a trailing incomplete cell.
    for (std::size_t i = 0; i + 2 < utf8.size(); i += 3)
        cells += static_cast<char32_t>(((utf8[i] & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F));
    return cells;
}

// libsixel's output callback: appends each chunk of encoded output to the std::string passed as
// `priv`.
int collect_sixel(char* data, int size, void* priv) {
    static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
    return 0;
}

}  // namespace

preview::DotGrid zoomed(const preview::DotGrid& sheet, Zoom zoom, std::int32_t left, std::int32_t top,
                        std::int32_t width, std::int32_t height) {
    preview::DotGrid out;
    out.columns = std::max(width, 0);
    out.rows = std::max(height, 0);
    out.set.assign(static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.rows), false);
    // A shrink below 1 is taken as 1:1.
    const int shrink = std::max(zoom.shrink, 1);
    // At a shrink of 2 or less any dot sets the cell dot; beyond, 1/shrink
    // of its shrink * shrink dots.
    const int needed = shrink <= 2 ? 1 : shrink;
    for (std::int32_t y = 0; y < out.rows; ++y)
        for (std::int32_t x = 0; x < out.columns; ++x) {
            bool on = false;
            if (zoom.doubled) {
                // Doubled: cell dot (5, 3) reads printer dot (left + 2, top + 1); positions off
                // the sheet stay blank.
                const std::int64_t sx = left + x / 2, sy = top + y / 2;
                on = sx >= 0 && sy >= 0 && sx < sheet.columns && sy < sheet.rows &&
                     sheet.at(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
            } else {
                on = dots_in(sheet, left + std::int64_t{x} * shrink, top + std::int64_t{y} * shrink, shrink) >= needed;
            }
            if (on) out.set[place(out, x, y)] = true;
        }
    return out;
}

std::vector<std::u32string> braille_rows(const preview::DotGrid& dots) {
    // The braille text of a sheet, cell by cell: one drawing for both.
    const std::string text = preview::braille_text(dots);
    // Each braille cell is 2 dots wide, so an odd count rounds up: 7 columns give 4 cells.
    const std::size_t cells = static_cast<std::size_t>((dots.columns + 1) / 2);
    std::vector<std::u32string> rows;
    std::size_t from = 0;
    // Rows are the lines of the text ended by '\n'; each is padded with blank braille cells
    // (U+2800) to the full cell count.
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        std::u32string row = cells_of(text.substr(from, end - from));
        row.resize(cells, U'\u2800');
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::u32string> block_rows(const preview::DotGrid& dots) {
    std::vector<std::u32string> rows;
    // Two dot rows make one text row; an odd last dot row is paired with blank below.
    for (std::int32_t y = 0; y < dots.rows; y += 2) {
        std::u32string row;
        for (std::int32_t x = 0; x < dots.columns; ++x) {
            const bool upper = dots.at(x, y), lower = y + 1 < dots.rows && dots.at(x, y + 1);
            row += upper ? (lower ? U'\u2588' : U'\u2580') : (lower ? U'\u2584' : U' ');
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string sixel_image(const preview::DotGrid& dots) {
    std::string out;
    if (dots.columns <= 0 || dots.rows <= 0) return out;
    // One byte per pixel, indexing the two-entry palette.
    std::vector<unsigned char> pixels(dots.set.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = dots.set[i] ? 1 : 0;
    unsigned char palette[6] = {255, 255, 255, 0, 0, 0};  // 0 the paper, 1 a dot

    sixel_dither_t* dither = nullptr;
    // A two-colour dither with this palette and the PAL8 format has libsixel encode the indices as
    // given; any libsixel failure here raises ProgramError(14).
    if (SIXEL_FAILED(sixel_dither_new(&dither, 2, nullptr))) throw ProgramError(14);
    // The unique_ptr unreferences the dither on every way out, the throws below included.
    const std::unique_ptr<sixel_dither_t, void (*)(sixel_dither_t*)> dither_owner(dither, sixel_dither_unref);
    sixel_dither_set_palette(dither, palette);
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);

    sixel_output_t* output = nullptr;
    if (SIXEL_FAILED(sixel_output_new(&output, collect_sixel, &out, nullptr))) throw ProgramError(14);
    const std::unique_ptr<sixel_output_t, void (*)(sixel_output_t*)> output_owner(output, sixel_output_unref);
    // Every pixel is painted, the paper's too: the image covers what was there.
    if (SIXEL_FAILED(sixel_encode(pixels.data(), dots.columns, dots.rows, 8, dither, output))) throw ProgramError(14);
    return out;
}

}  // namespace tv::view
