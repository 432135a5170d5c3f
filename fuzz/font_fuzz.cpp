// The font reader: the header and every letter record of an arbitrary
// font file, held in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "fontformat/font_format.h"
#include "printing/font_file.h"
#include "printing/printing_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    // As font_dimensions_at: shorter than 4 bytes is a missing font.
    if (size < 4) return 0;
    // The header is five 4-character fields, so at most 20 bytes are read even from a longer file.
    const tv::FontDims dims = tv::parse_font_header(data, std::min<std::size_t>(size, 20));
    if (!tv::dims_usable(dims)) return 0;

    tv::use_letters(tv::binary_from_bytes(std::string_view(reinterpret_cast<const char*>(data), size)), dims);
    const tv::OpenFont& f = tv::printing_state.open_font;
    fuzz::expect(f.rows >= 1 && f.rows <= tv::max_letter_rows, "rows outside 1..22");
    fuzz::expect(f.cells >= 1 && f.cells <= tv::max_letter_cells, "cells outside 1..22");
    // Each record row holds its cells plus CR LF: 5 cells by 7 rows gives 7 * 7 = 49 bytes.
    fuzz::expect(f.length == (f.cells + 2) * f.rows, "record length is not (W + 2) * H");
    std::vector<std::uint8_t> dots;
    // Every code 0 to 255 is read, including codes the file cannot hold; each must still come back
    // as rows * cells values of 0 or 1.
    for (int code = 0; code <= 255; ++code) {
        tv::read_letter(code, dots);
        fuzz::expect(dots.size() == static_cast<std::size_t>(f.rows * f.cells), "a letter of the wrong size");
        for (const std::uint8_t d : dots) fuzz::expect(d <= 1, "a dot that is neither set nor clear");
        // Codes below 33 and above highest_code must read as blank.
        if (code < 33 || code > f.highest_code)
            fuzz::expect(std::all_of(dots.begin(), dots.end(), [](std::uint8_t d) { return d == 0; }),
                         "a letter outside the font has dots");
    }
    // The open font lives in shared printing state, so it is closed before the next input.
    tv::close_font();
    return 0;
}
