#include "preview/pin_lines.h"

#include <algorithm>
#include <bit>

namespace tv::preview {

namespace {

// FNV-1a over the line's place, step, length and its first and last
// columns: lines that share it are compared whole. A printout rarely
// strikes two lines at one place except to strike the same one again.
std::uint64_t line_key(std::int32_t x, std::int32_t y, std::int32_t step, const std::uint16_t* columns,
                       std::size_t count) {
    std::uint64_t h = 0xcbf29ce484222325u;
    const auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 0x100000001b3u;
    };
    mix(static_cast<std::uint32_t>(x));
    mix(static_cast<std::uint32_t>(y));
    mix(static_cast<std::uint32_t>(step));
    mix(count);
    mix(columns[0]);
    mix(columns[count - 1]);
    mix(columns[count / 2]);
    return h;
}

// The first column of `count` where a pin of `pins` fires, or `count`; the
// blanks are passed four columns at a time.
std::size_t first_inked(const std::uint16_t* columns, std::size_t count, unsigned pins) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        if (const std::uint64_t w = four_columns(columns + i, pins * column_lanes))
            return i + static_cast<std::size_t>(std::countr_zero(w)) / 16;
    while (i < count && !(columns[i] & pins)) ++i;
    return i;
}

// How many of the `count` columns remain when the blank ones at the end are
// left out.
std::size_t after_last_inked(const std::uint16_t* columns, std::size_t count, unsigned pins) {
    std::size_t end = count;
    for (; end >= 4; end -= 4)
        if (const std::uint64_t w = four_columns(columns + end - 4, pins * column_lanes))
            return end - static_cast<std::size_t>(std::countl_zero(w)) / 16;
    while (end > 0 && !(columns[end - 1] & pins)) --end;
    return end;
}

// Whether any of the columns fires the ninth pin (bit 0).
bool fires_ninth_pin(const std::uint16_t* columns, std::size_t count) {
    std::uint64_t fired = 0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) fired |= four_columns(columns + i, column_lanes);
    for (; i < count; ++i) fired |= columns[i] & 1u;
    return fired != 0;
}

}  // namespace

void add_pin_line(PinLines& s, std::int32_t x, std::int32_t y, std::int32_t step, const std::uint16_t* columns,
                  std::size_t count, unsigned pins, bool nine_pin) {
    pins &= 0x1FF;
    const std::size_t begin = first_inked(columns, count, pins);
    const std::size_t end = begin + after_last_inked(columns + begin, count - begin, pins);
    if (begin == end) return;
    x += static_cast<std::int32_t>(begin) * step;
    const std::size_t n = end - begin;

    const auto first = static_cast<std::uint32_t>(s.columns.size());
    if (pins == 0x1FF) {
        s.columns.insert(s.columns.end(), columns + begin, columns + end);
    } else {
        for (std::size_t i = begin; i < end; ++i) s.columns.push_back(static_cast<std::uint16_t>(columns[i] & pins));
    }
    const std::uint16_t* const at = s.columns.data() + first;

    const std::uint64_t key = line_key(x, y, step, at, n);
    const auto [from, to] = s.seen.equal_range(key);
    for (auto it = from; it != to; ++it) {
        const PinLine& l = s.lines[it->second];
        if (l.x == x && l.y == y && l.step == step && l.count == n &&
            std::equal(at, at + n, s.columns.data() + l.first)) {
            s.columns.resize(first);  // struck before: no new ink
            return;
        }
    }
    s.seen.emplace(key, static_cast<std::uint32_t>(s.lines.size()));
    s.lines.push_back({x, y, step, first, static_cast<std::uint32_t>(n), nine_pin && fires_ninth_pin(at, n)});
}

}  // namespace tv::preview
