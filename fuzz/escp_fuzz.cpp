// The 9-pin interpreter over an arbitrary byte stream, fed in pieces: every
// dot must lie on its sheet, and sheets must come in order.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "preview/escp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Sheet sizes the renderer accepts: 1 to 16 inches across, 0 (11
    // inches) to 15 inches long, in quarter inches.
    const double width = 1 + (data[0] % 61) / 4.0;
    const double height = (data[1] % 61) / 4.0;
    data += 2;
    size -= 2;

    int expected_number = 1;
    std::int32_t sheet_width = 0;
    std::int64_t sheet_height = 0;
    tv::preview::Printer p = tv::preview::make_printer(width, height, [&](tv::preview::Sheet&& sheet) {
        fuzz::expect(sheet.number == expected_number++, "sheets out of order");
        for (const tv::preview::Dot& d : sheet.dots)
            fuzz::expect(d.x >= 0 && d.x < sheet_width && d.y >= 0 && d.y < sheet_height, "a dot off its sheet");
    });
    sheet_width = p.sheet_width;
    sheet_height = p.sheet_height;

    // In pieces of 1 to 16 bytes, so commands are split across calls.
    std::size_t at = 0;
    while (at < size) {
        const std::size_t piece = 1 + (data[at] & 15u);
        const std::size_t n = piece < size - at ? piece : size - at;
        tv::preview::feed_printer(p, data + at, n);
        at += n;
    }
    const int sheets = tv::preview::finish_printer(p);
    fuzz::expect(sheets == expected_number - 1, "the sheet count differs from the sheets handed on");
    return 0;
}
