#include "fontimport/resampling.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <map>

namespace tvfont {

namespace {

// Each lone plus-shaped cluster (a full stop, the dots of a colon) becomes
// a square of 2 by 2: stretched, the plus would print as a cross. Returns
// whether any was found; the dots are changed in place.
bool compact_dots(Bitmap& dots) {
    std::vector<std::pair<int, int>> centres;
    const std::size_t s = stride(dots);
    for (int r = 1; r + 1 < dots.height; ++r) {
        const std::uint8_t *up = row_bytes(dots, r - 1), *row = row_bytes(dots, r), *down = row_bytes(dots, r + 1);
        for (std::size_t k = 0; k < s; ++k) {
            // The dots of this byte inked left and right, above and below,
            // a byte's highest bit being its leftmost column.
            const unsigned left = row[k] >> 1 | (k > 0 ? (row[k - 1] & 1u) << 7 : 0u);
            const unsigned right = (row[k] << 1 | (k + 1 < s ? row[k + 1] >> 7 : 0u)) & 0xFFu;
            const unsigned plus = row[k] & left & right & up[k] & down[k];
            for (int bit = 0; plus && bit < 8; ++bit) {
                if (!(plus & 0x80u >> bit)) continue;
                const int x = dots.left + static_cast<int>(k * 8) + bit, y = dots.top - r;
                int around = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) around += test(dots, x + dx, y + dy);
                if (around == 5) centres.push_back({x, y});
            }
        }
    }
    if (centres.empty()) return false;
    // Each plus stands alone in its 5 by 5 window, so no square touches
    // another cluster.
    for (const auto& [x, y] : centres) {
        reset(dots, x - 1, y);
        reset(dots, x, y - 1);
        set(dots, x + 1, y + 1);
    }
    crop(dots);
    return true;
}

// How much repeating source row y thickens the letter: dots in horizontal
// runs count fully, dots on diagonals half, dots of vertical strokes
// hardly at all. A blank row between inked rows is the cheapest to
// repeat; a blank row outside the ink is not, so the letter takes the
// stretch.
double row_weight(const Bitmap& dots, int y) {
    if (!row_has_ink(dots, y)) return !empty(dots) && dots.top - dots.height + 1 < y && y < dots.top ? 0.0 : 0.5;
    double weight = 0.0;
    for_each_run(dots, y, [&](int lo, int hi) {
        for (int x = lo; x < hi; ++x) {
            if (test(dots, x - 1, y) || test(dots, x + 1, y)) weight += 1.0;
            else if (test(dots, x, y - 1) || test(dots, x, y + 1)) weight += 0.1;
            else weight += 0.5;
        }
    });
    return weight;
}

// How often each source row of a band is repeated to fill `target` rows
// (target >= the band's rows): the cheapest way of handing out the extra
// rows, where thickening a heavy row, repeating one row many times and
// straying from an even spread all cost. Of equally cheap ways the one
// that repeats the lower rows most wins.
std::vector<int> stretch_repeats(const std::vector<double>& weights, int target) {
    const int count = static_cast<int>(weights.size());
    const double inf = std::numeric_limits<double>::infinity();
    auto step_cost = [&](int k, int filled_before, int reps) {
        const double extra = reps - 1;
        const double even = static_cast<double>((k + 1) * target) / count;
        return extra * (weights[static_cast<std::size_t>(k)] + 0.05) + extra * extra * 0.6 +
               0.3 * std::abs(filled_before + reps - even);
    };
    // least[k][f]: the least cost of rows k onwards when f target rows are filled before row k.
    std::vector<std::vector<double>> least(static_cast<std::size_t>(count + 1),
                                           std::vector<double>(static_cast<std::size_t>(target + 1), inf));
    least[static_cast<std::size_t>(count)][static_cast<std::size_t>(target)] = 0.0;
    for (int k = count - 1; k >= 0; --k)
        for (int f = k; f <= target; ++f)
            for (int r = 1; f + r <= target; ++r) {
                const double rest = least[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(f + r)];
                if (rest == inf) continue;
                auto& cell = least[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)];
                cell = std::min(cell, step_cost(k, f, r) + rest);
            }
    std::vector<int> reps;
    for (int k = 0, f = 0; k < count; ++k) {
        const double goal = least[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)];
        for (int r = target - f; r >= 1; --r) {
            const double rest = least[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(f + r)];
            if (rest != inf && step_cost(k, f, r) + rest <= goal + 1e-9) {
                reps.push_back(r);
                f += r;
                break;
            }
        }
    }
    return reps;
}

// The source rows [lo, hi) that one target row stands for.
struct Span {
    double lo, hi;
};

// Maps the `count` source rows from `src_low` up onto the `dst_count`
// target rows from `dst_low` up (both as y, upwards).
void add_band(const Bitmap& rows, int src_low, int count, int dst_low, int dst_count, std::map<int, Span>& spans) {
    if (count <= 0 || dst_count <= 0) return;
    if (dst_count >= count) {
        std::vector<double> weights;
        for (int k = 0; k < count; ++k) weights.push_back(row_weight(rows, src_low + k));
        const std::vector<int> reps = stretch_repeats(weights, dst_count);
        int y = dst_low;
        for (int k = 0; k < count; ++k)
            for (int r = 0; r < reps[static_cast<std::size_t>(k)]; ++r)
                spans[y++] = {static_cast<double>(src_low + k), static_cast<double>(src_low + k + 1)};
        return;
    }
    const double step = static_cast<double>(count) / dst_count;
    for (int j = 0; j < dst_count; ++j) spans[dst_low + j] = {src_low + j * step, src_low + (j + 1) * step};
}

double overlap(double a_lo, double a_hi, double b_lo, double b_hi) {
    return std::max(0.0, std::min(a_hi, b_hi) - std::max(a_lo, b_lo));
}

// Coverage resampling along one axis. `runs` are the inked stretches of
// one source line ([lo, hi) in source units), `spans` the source stretch
// each target cell stands for. A cell takes ink when at least half of it
// is inked; a run that inks no cell it touches inks the cell it covers most.
//
// Only the runs that meet a cell are looked at (the runs are sorted and
// apart), so a line costs its runs plus its cells; the sums are those of
// every run in turn, the rest adding nothing.
//
// `ink` and `share` (each cell's inked share) are filled; `scratch` is
// working room kept from line to line.
struct LineScratch {
    std::vector<std::size_t> first, last;                        // the runs [first[c], last[c]) that meet cell c
    std::vector<std::pair<std::uint32_t, std::uint32_t>> meets;  // (run, cell): a source holds far fewer than 4G
};

void resample_line(const std::vector<Span>& runs, const std::vector<Span>& spans, std::vector<bool>& ink,
                   std::vector<double>& share, LineScratch& scratch) {
    ink.assign(spans.size(), false);
    share.assign(spans.size(), 0.0);
    std::vector<std::size_t>& first = scratch.first;
    std::vector<std::size_t>& last = scratch.last;
    first.assign(spans.size(), 0);
    last.assign(spans.size(), 0);
    for (std::size_t c = 0; c < spans.size(); ++c) {
        if (spans[c].hi <= spans[c].lo) continue;
        const auto begin =
            std::partition_point(runs.begin(), runs.end(), [&](const Span& run) { return run.hi <= spans[c].lo; });
        auto end = begin;
        for (; end != runs.end() && end->lo < spans[c].hi; ++end)
            share[c] += overlap(end->lo, end->hi, spans[c].lo, spans[c].hi);
        first[c] = static_cast<std::size_t>(begin - runs.begin());
        last[c] = static_cast<std::size_t>(end - runs.begin());
        share[c] /= spans[c].hi - spans[c].lo;
        ink[c] = share[c] >= 0.5 - 1e-9;
    }
    // Each run in turn, the cells it meets in order: when none is inked,
    // the one it covers most (the first of equals) is, which later runs see.
    auto& meets = scratch.meets;
    meets.clear();
    for (std::size_t c = 0; c < spans.size(); ++c)
        for (std::size_t k = first[c]; k < last[c]; ++k)
            meets.emplace_back(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(c));
    const auto by_run = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(meets.begin(), meets.end(), by_run)) std::stable_sort(meets.begin(), meets.end(), by_run);
    for (std::size_t i = 0; i < meets.size();) {
        const Span& run = runs[meets[i].first];
        std::size_t most = spans.size();
        double most_overlap = 0.0;
        bool kept = false;
        for (const std::size_t k = meets[i].first; i < meets.size() && meets[i].first == k; ++i) {
            const std::size_t c = meets[i].second;
            const double o = overlap(run.lo, run.hi, spans[c].lo, spans[c].hi);
            if (o <= 0.0) continue;
            kept = kept || ink[c];
            if (o > most_overlap + 1e-9) {
                most_overlap = o;
                most = c;
            }
        }
        if (!kept && most < spans.size()) ink[most] = true;
    }
}

// The source rows each target row stands for, from the top row down: each
// band of the source (descender, lower case, capitals) onto its band of
// the target. A target row that stands for none has an empty span.
std::vector<Span> target_row_spans(const Bitmap& rows, const SourceFont& font, const FontDims& d) {
    int top = font.cap_height - 1;
    if (!empty(rows)) top = std::max(top, rows.top);
    const int upper = d.cap_height - d.lower_height;
    std::map<int, Span> by_y;
    add_band(rows, -font.descent, font.descent, -d.descender, d.descender, by_y);
    if (top - font.x_height + 1 <= upper || top - font.x_height + 1 <= 0) {
        add_band(rows, 0, font.x_height, 0, d.lower_height, by_y);
        add_band(rows, font.x_height, top - font.x_height + 1, d.lower_height, upper, by_y);
    } else {
        // Accents far above the capitals: the whole height above the base
        // line is spread over the capital height.
        add_band(rows, 0, top + 1, 0, d.cap_height, by_y);
    }
    std::vector<Span> row_spans(static_cast<std::size_t>(letter_rows(d)), Span{0, 0});
    for (int row = 0; row < letter_rows(d); ++row) {
        const auto span = by_y.find(d.cap_height - 1 - row);
        if (span != by_y.end()) row_spans[static_cast<std::size_t>(row)] = span->second;
    }
    return row_spans;
}

// The source columns each target column stands for: the source cell
// spread evenly over the target cell.
std::vector<Span> target_column_spans(const SourceFont& font, const FontDims& d) {
    std::vector<Span> col_spans;
    const double step = static_cast<double>(font.cell_width) / letter_cells(d);
    for (int col = 0; col < letter_cells(d); ++col) col_spans.push_back({col * step, (col + 1) * step});
    return col_spans;
}

// How far the ink moves across: ink left of the cell's origin (a glyph
// that overhangs its neighbour, as in proportional faces) or beyond its
// advance is moved into the cell, as little as it takes.
int overhang_shift(const Bitmap& rows, const SourceFont& font) {
    if (empty(rows)) return 0;
    const int left = rows.left, right = rows.left + rows.width - 1;
    if (left < 0) return -left;
    if (right >= font.cell_width) return -std::min(left, right - (font.cell_width - 1));
    return 0;
}

// Working room of one glyph's two passes: a line's cells and their shares.
struct Resampling {
    std::vector<bool> ink;
    std::vector<double> share;
    LineScratch scratch;
};

// The inked source rows (upwards) and each one's target cells across,
// `cells` a row.
struct AcrossPass {
    std::vector<int> y;
    std::vector<bool> ink;
};

// A target row's band of source rows.
struct Band {
    double lo, hi;
    std::size_t row;
};

// The bands of the target rows that stand for source rows, from the lowest up.
std::vector<Band> row_bands(const std::vector<Span>& row_spans) {
    std::vector<Band> bands;
    for (std::size_t row = 0; row < row_spans.size(); ++row)
        if (row_spans[row].hi > row_spans[row].lo) bands.push_back({row_spans[row].lo, row_spans[row].hi, row});
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.lo < b.lo; });
    return bands;
}

// Across first: each inked source row resampled to the target's columns,
// from the bottom up; the share of each target cell the source inks is
// summed into `coverage` as the rows come.
AcrossPass resample_across(const Bitmap& rows, const SourceFont& font, const std::vector<Span>& row_spans,
                           const std::vector<Span>& col_spans, int shift, std::vector<std::vector<double>>& coverage,
                           Resampling& work) {
    const std::size_t cells_n = col_spans.size();
    const int bottom = std::max(-font.descent, rows.top - rows.height + 1);
    AcrossPass across;
    std::vector<Span> inside;
    const std::vector<Band> bands = row_bands(row_spans);
    // Bands that overlap (none of a font's do) are all looked at, each row.
    const bool stacked = std::adjacent_find(bands.begin(), bands.end(),
                                            [](const Band& a, const Band& b) { return b.lo < a.hi; }) == bands.end();
    std::size_t first_band = 0;
    // Room for every row at once: grown by doubling, a glyph of millions
    // of rows would move and fault in its rows again and again.
    if (rows.top >= bottom) {
        const auto n = static_cast<std::size_t>(rows.top - bottom + 1);
        across.y.reserve(n);
        across.ink.reserve(n * cells_n);
    }
    for (int y = bottom; y <= rows.top; ++y) {
        inside.clear();
        for_each_run(rows, y, [&](int lo, int hi) {
            lo = std::max(lo + shift, 0);
            hi = std::min(hi + shift, font.cell_width);
            if (lo < hi) inside.push_back({static_cast<double>(lo), static_cast<double>(hi)});
        });
        if (inside.empty()) continue;
        resample_line(inside, col_spans, work.ink, work.share, work.scratch);
        across.y.push_back(y);
        for (const bool b : work.ink) across.ink.push_back(b);
        // The target rows whose band holds source row y: the bands lie one
        // above the other, so the first that can is found by moving on.
        while (stacked && first_band < bands.size() && bands[first_band].hi <= y) ++first_band;
        for (std::size_t k = first_band; k < bands.size() && bands[k].lo < y + 1; ++k) {
            const Band& b = bands[k];
            const double o = overlap(y, y + 1, b.lo, b.hi) / (b.hi - b.lo);
            if (o <= 0.0) continue;
            for (std::size_t col = 0; col < cells_n; ++col) coverage[b.row][col] += o * work.share[col];
        }
    }
    return across;
}

// Then down each target column: the source rows run upwards, the target
// rows downwards, so the spans are turned to source rows counted
// downwards from the top (row y covers -y - 1 to -y).
void resample_down(const AcrossPass& across, const std::vector<Span>& row_spans, std::size_t cells_n, Grid& dots,
                   Resampling& work) {
    std::vector<Span> down_spans;
    for (const Span& s : row_spans) down_spans.push_back(s.hi > s.lo ? Span{-s.hi, -s.lo} : s);
    std::vector<Span> inked;  // runs of inked rows, downwards
    for (std::size_t col = 0; col < cells_n; ++col) {
        inked.clear();
        for (std::size_t k = across.y.size(); k-- > 0;) {
            if (!across.ink[k * cells_n + col]) continue;
            const double v = -across.y[k] - 1;
            if (!inked.empty() && inked.back().hi == v) inked.back().hi = v + 1;
            else inked.push_back({v, v + 1});
        }
        resample_line(inked, down_spans, work.ink, work.share, work.scratch);
        for (std::size_t row = 0; row < row_spans.size(); ++row) dots[row][col] = work.ink[row];
    }
}

}  // namespace

Grid blank_grid(const FontDims& d) {
    return Grid(static_cast<std::size_t>(letter_rows(d)), std::vector<bool>(static_cast<std::size_t>(letter_cells(d))));
}

ScaledGlyph scale_glyph(const Bitmap& source, const SourceFont& font, const FontDims& d) {
    Bitmap rows = source;
    crop(rows);
    compact_dots(rows);
    const std::vector<Span> row_spans = target_row_spans(rows, font, d);
    const std::vector<Span> col_spans = target_column_spans(font, d);
    const auto rows_n = static_cast<std::size_t>(letter_rows(d)), cells_n = static_cast<std::size_t>(letter_cells(d));
    ScaledGlyph out{blank_grid(d), std::vector<std::vector<double>>(rows_n, std::vector<double>(cells_n, 0.0))};
    Resampling work;
    const AcrossPass across =
        resample_across(rows, font, row_spans, col_spans, overhang_shift(rows, font), out.coverage, work);
    resample_down(across, row_spans, cells_n, out.dots, work);
    return out;
}

}  // namespace tvfont
