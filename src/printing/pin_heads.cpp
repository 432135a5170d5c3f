#include "printing/pin_heads.h"

#include <algorithm>
#include <array>

#include "printing/printer_codes.h"

namespace tv {

namespace {

// In 1/1080 inch, which holds both printers' units whole: a 9-pin pin
// pitch (1/72) is 15, a 24-pin one (1/180) 6, a 1/216 feed unit 5.
constexpr int row_pitch = 15;
constexpr int pin_pitch = 6;
constexpr int offsets = 6;  // -3 .. 2

// The 24 pins (bit 23 the top pin) that strike the rows of a 9-pin column
// byte, for each head offset. The top 9-pin pin (128), which the page
// never strikes, would reach above the 24-pin head: only its pins within
// the head are kept.
using PinTable = std::array<std::array<std::uint32_t, 256>, offsets>;

PinTable make_pin_table() {
    PinTable table{};
    for (int o = 0; o < offsets; ++o) {
        const int offset = o - 3;
        std::array<std::uint32_t, 8> rows{};
        for (int k = 0; k < 8; ++k) {
            // Row k (bit 7 - k) is centred `offset + 15 k` below the 24-pin
            // head's top pin; a pin belongs to the row whose 1/72 inch its
            // centre lies in, [centre - 7.5, centre + 7.5), doubled here to
            // stay whole.
            const int centre = offset + row_pitch * k;
            for (int m = 0; m < 24; ++m) {
                const int at = 2 * pin_pitch * m;
                if (at >= 2 * centre - row_pitch && at < 2 * centre + row_pitch) rows[k] |= 1u << (23 - m);
            }
        }
        for (int byte = 0; byte < 256; ++byte)
            for (int k = 0; k < 8; ++k)
                if (byte & (0x80 >> k)) table[o][byte] |= rows[k];
    }
    return table;
}

const PinTable& pin_table() {
    static const PinTable table = make_pin_table();
    return table;
}

}  // namespace

std::int64_t nearest_180(std::int64_t travel) {
    // 5 travel / 6, a half up; floor division for the (never used)
    // negative travel too.
    const std::int64_t twice = 5 * travel + 3;
    return twice >= 0 ? twice / 6 : -((-twice + 5) / 6);
}

int head_offset(std::int64_t travel, std::int64_t travel_180) {
    return static_cast<int>(5 * travel - pin_pitch * travel_180);
}

void append_24_pin_line(std::string& out, const char* columns, std::size_t count, int offset) {
    const std::array<std::uint32_t, 256>& pins = pin_table()[static_cast<std::size_t>(std::clamp(offset, -3, 2) + 3)];
    const std::size_t start = out.size();
    out.resize(start + 5 + 3 * count);
    char* to = out.data() + start;
    to[0] = esc;
    to[1] = '*';
    to[2] = 33;
    to[3] = static_cast<char>(count & 0xFF);
    to[4] = static_cast<char>((count >> 8) & 0xFF);
    to += 5;
    for (std::size_t i = 0; i < count; ++i, to += 3) {
        const std::uint32_t p = pins[static_cast<std::uint8_t>(columns[i])];
        to[0] = static_cast<char>(p >> 16);
        to[1] = static_cast<char>(p >> 8);
        to[2] = static_cast<char>(p);
    }
}

void append_feed_180(std::string& out, std::int64_t n) {
    while (n > 0) {
        const std::int64_t step = std::min<std::int64_t>(n, 255);
        out += esc;
        out += 'J';
        out += static_cast<char>(step);
        n -= step;
    }
}

}  // namespace tv
