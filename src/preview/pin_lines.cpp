#include "preview/pin_lines.h"

#include <algorithm>
#include <bit>

namespace tv::preview {

namespace {

// A track: the height, the column spacing, and where the columns lie
// within it.
std::uint64_t track_key(std::int32_t x, std::int32_t y, std::int32_t step) {
    const auto phase = static_cast<std::uint32_t>(((x % step) + step) % step);
    return std::uint64_t{static_cast<std::uint32_t>(y)} << 32 ^ std::uint64_t{static_cast<std::uint32_t>(step)} << 16 ^
           phase;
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

    const bool ninth = nine_pin && fires_ninth_pin(columns + begin, n) && (pins & 1u);
    const auto [track, fresh] = s.tracks.try_emplace(track_key(x, y, step), static_cast<std::uint32_t>(s.lines.size()));
    if (fresh) {
        const auto first = static_cast<std::uint32_t>(s.columns.size());
        s.columns.resize(s.columns.size() + n);
        for (std::size_t i = 0; i < n; ++i)
            s.columns[first + i] = static_cast<std::uint16_t>(columns[begin + i] & pins);
        s.lines.push_back({x, y, step, first, static_cast<std::uint32_t>(n), ninth});
        return;
    }
    PinLine& l = s.lines[track->second];
    l.ninth = l.ninth || ninth;
    // The union of the two, in columns from the earlier's first.
    const std::int64_t from = std::min<std::int64_t>(0, (x - l.x) / step);
    const std::int64_t to = std::max<std::int64_t>(l.count, (x - l.x) / step + static_cast<std::int64_t>(n));
    if (from < 0 || to > l.count) {
        // Moved to the end with room for both; the room it leaves is
        // taken back once the spare columns outnumber those in use.
        const auto first = static_cast<std::uint32_t>(s.columns.size());
        s.columns.resize(s.columns.size() + static_cast<std::size_t>(to - from), 0);
        std::copy_n(s.columns.begin() + l.first, l.count, s.columns.begin() + first - from);
        s.spare += l.count;
        l.first = first;
        l.x += static_cast<std::int32_t>(from * step);
        l.count = static_cast<std::uint32_t>(to - from);
    }
    std::uint16_t* const at = s.columns.data() + l.first + (x - l.x) / step;
    for (std::size_t i = 0; i < n; ++i) at[i] = static_cast<std::uint16_t>(at[i] | (columns[begin + i] & pins));
    if (s.spare > s.columns.size() / 2) {
        std::vector<std::uint16_t> kept;
        kept.reserve(s.columns.size() - s.spare);
        for (PinLine& k : s.lines) {
            const auto first = static_cast<std::uint32_t>(kept.size());
            kept.insert(kept.end(), s.columns.begin() + k.first, s.columns.begin() + k.first + k.count);
            k.first = first;
        }
        s.columns = std::move(kept);
        s.spare = 0;
    }
}

}  // namespace tv::preview
