// The dots a stream strikes, read as the printer of its kind reads it: a
// 9-pin printer (ESC L columns of 8 pins 1/72 inch apart, ESC 3 and ESC J
// in 1/216 inch) or a 24-pin one (ESC * 33 columns of 24 pins 1/180 inch
// apart, ESC 3 and ESC J in 1/180 inch). Places are whole units of 1/1080
// inch down the paper from where the stream began (which holds both
// printers' steps) and graphics columns across (120 to the inch, both).
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

// 1/1080 inch a unit.
constexpr std::int64_t per_216 = 5;
constexpr std::int64_t per_180 = 6;
constexpr std::int64_t per_72 = 15;

struct DotSheet {
    std::vector<std::pair<int, std::int64_t>> dots;  // (across, down), sorted, each once
    std::int64_t end = 0;                         // the paper's place when the stream ended
    int form_feeds = 0;
};

// `form_length` is where a form feed takes the paper: the next multiple of
// it (1/1080 inch; the printer's own page length).
inline DotSheet read_dots(const std::string& s, int pins, std::int64_t form_length = 11 * 1080) {
    DotSheet sheet;
    const std::int64_t unit = pins == 24 ? per_180 : per_216;
    std::int64_t y = 0;
    std::int64_t spacing = 36 * unit;  // what a printer starts with (1/6 inch)
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s.at(at)); };
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = byte(i);
        if (c == 10) y += spacing;
        if (c == 12) {
            y = (y / form_length + 1) * form_length;
            ++sheet.form_feeds;
        }
        if (c != 27) {
            ++i;
            continue;
        }
        const char k = static_cast<char>(byte(i + 1));
        if (k == '3') {
            spacing = byte(i + 2) * unit;
            i += 3;
        } else if (k == 'J') {
            y += byte(i + 2) * unit;
            i += 3;
        } else if (k == '2') {
            spacing = 1080 / 6;
            i += 2;
        } else if (k == 'U') {
            i += 3;
        } else if (k == 'L') {
            if (pins != 9) throw std::runtime_error("ESC L in a 24-pin stream");
            const std::size_t n = byte(i + 2) + 256u * byte(i + 3);
            for (std::size_t col = 0; col < n; ++col)
                for (int pin = 0; pin < 8; ++pin)
                    if (byte(i + 4 + col) & (0x80 >> pin))
                        sheet.dots.push_back({static_cast<int>(col), y + pin * per_72});
            i += 4 + n;
        } else if (k == '*') {
            if (pins != 24 || byte(i + 2) != 33) throw std::runtime_error("an image this reader does not know");
            const std::size_t n = byte(i + 3) + 256u * byte(i + 4);
            for (std::size_t col = 0; col < n; ++col)
                for (int pin = 0; pin < 24; ++pin)
                    if (byte(i + 5 + 3 * col + static_cast<std::size_t>(pin / 8)) & (0x80 >> (pin % 8)))
                        sheet.dots.push_back({static_cast<int>(col), y + pin * per_180});
            i += 5 + 3 * n;
        } else {
            i += 2;  // ESC O and the like
        }
    }
    sheet.end = y;
    std::sort(sheet.dots.begin(), sheet.dots.end());
    sheet.dots.erase(std::unique(sheet.dots.begin(), sheet.dots.end()), sheet.dots.end());
    return sheet;
}

// How the 24-pin dots stand to the 9-pin ones of the same job: a 9-pin dot
// fills a 1/72-inch row; the 24-pin pins whose places lie within that row
// (half of 1/72 either side of the 9-pin dot's place) strike it there.
struct DotComparison {
    long nine_pin_dots = 0;
    long unmatched_nine = 0;  // a 9-pin dot with no 24-pin pin in its row
    long far_off = 0;         // a 9-pin dot whose pins' middle is more than 1/180 inch away
    long stray = 0;           // a 24-pin dot in no 9-pin dot's row
    std::int64_t worst = 0;   // the farthest middle, 1/1080 inch
};

inline DotComparison compare_dots(const DotSheet& nine, const DotSheet& twenty_four) {
    DotComparison r;
    for (const auto& [x, y] : nine.dots) {
        ++r.nine_pin_dots;
        std::int64_t sum = 0, count = 0;
        for (auto it = std::lower_bound(twenty_four.dots.begin(), twenty_four.dots.end(), std::pair{x, y - 7}); it != twenty_four.dots.end() && it->first == x &&
                                                                 it->second <= y + 7;
             ++it) {
            sum += it->second;
            ++count;
        }
        if (count == 0) {
            ++r.unmatched_nine;
            continue;
        }
        // |middle - y|, in 1/1080 inch, times count.
        const std::int64_t off = sum > y * count ? sum - y * count : y * count - sum;
        r.worst = std::max(r.worst, (off + count - 1) / count);
        if (off > per_180 * count) ++r.far_off;
    }
    for (const auto& [x, y] : twenty_four.dots) {
        const auto it = std::lower_bound(nine.dots.begin(), nine.dots.end(), std::pair{x, y - 7});
        if (it == nine.dots.end() || it->first != x || it->second > y + 7) ++r.stray;
    }
    return r;
}

}  // namespace tvtest
