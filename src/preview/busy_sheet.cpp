#include "preview/busy_sheet.h"

#include "preview/units.h"

namespace tv::preview {

void stamp_lines(Bitmap& b, const PinLines& sheet, std::int32_t sheet_width, std::int64_t sheet_height, Pins kind) {
    const int pitch = head_pitch(kind);
    for (const PinLine& l : sheet.lines) {
        const std::uint16_t* columns = sheet.columns.data() + l.first;
        // A 9-pin line wholly on the sheet is stamped a column at a time;
        // one that reaches past its top or end, and a 24-pin one, a dot at
        // a time.
        const bool whole = kind == Pins::nine && l.y >= 0 && l.y + (pin_count - 1) * pin_pitch < sheet_height;
        for (std::uint32_t i = 0; i < l.count; ++i) {
            const std::int64_t x = l.x + std::int64_t{i} * l.step;
            if (!columns[i] || x < 0 || x >= sheet_width) continue;
            const int px = to_pixels_x(x);
            if (whole) {
                stamp_pins(b, px, to_pixels_y(l.y), columns[i]);
                continue;
            }
            for (int k = 0; k < pin_count; ++k) {
                const std::int64_t y = l.y + std::int64_t{k} * pitch;
                if ((columns[i] & (0x100u >> k)) && y >= 0 && y < sheet_height) stamp_dot(b, px, to_pixels_y(y), kind);
            }
        }
    }
}

}  // namespace tv::preview
