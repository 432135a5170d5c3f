#include "fontimport/resampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace tvfont {

namespace {

// A glyph's dots by row: y to the sorted columns inked on it.
using Rows = std::map<int, std::vector<int>>;

Rows rows_of(const Dots& dots) {
    Rows rows;
    for (const auto& [x, y] : dots) rows[y].push_back(x);  // the set runs by x, so each row comes sorted
    return rows;
}

bool has(const Rows& rows, int x, int y) {
    const auto row = rows.find(y);
    return row != rows.end() && std::binary_search(row->second.begin(), row->second.end(), x);
}

// Each lone plus-shaped cluster (a full stop, the dots of a colon) becomes
// a square of 2 by 2: stretched, the plus would print as a cross. Returns
// whether any was found; the rows are changed in place.
bool compact_dots(Rows& rows) {
    std::vector<std::pair<int, int>> centres;
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        const std::vector<int>& xs = row->second;
        const int y = row->first;
        for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
            const int x = xs[i];
            if (xs[i - 1] != x - 1 || xs[i + 1] != x + 1) continue;
            if (!has(rows, x, y - 1) || !has(rows, x, y + 1)) continue;
            int around = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                const auto near = rows.find(y + dy);
                if (near == rows.end()) continue;
                around += static_cast<int>(std::upper_bound(near->second.begin(), near->second.end(), x + 2) -
                                           std::lower_bound(near->second.begin(), near->second.end(), x - 2));
            }
            if (around == 5) centres.push_back({x, y});
        }
    }
    if (centres.empty()) return false;
    Dots dots;
    for (const auto& [y, xs] : rows)
        for (const int x : xs) dots.insert({x, y});
    for (const auto& [x, y] : centres) {
        for (const auto& p : Dots{{x, y}, {x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) dots.erase(p);
        for (const auto& p : Dots{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) dots.insert(p);
    }
    rows = rows_of(dots);
    return true;
}

// How much repeating source row y thickens the letter: dots in horizontal
// runs count fully, dots on diagonals half, dots of vertical strokes
// hardly at all. A blank row between inked rows is the cheapest to
// repeat; a blank row outside the ink is not, so the letter takes the
// stretch.
double row_weight(const Rows& rows, int y) {
    const auto row = rows.find(y);
    if (row == rows.end()) return !rows.empty() && rows.begin()->first < y && y < rows.rbegin()->first ? 0.0 : 0.5;
    double weight = 0.0;
    for (const int x : row->second) {
        if (has(rows, x - 1, y) || has(rows, x + 1, y)) weight += 1.0;
        else if (has(rows, x, y - 1) || has(rows, x, y + 1)) weight += 0.1;
        else weight += 0.5;
    }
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
void add_band(const Rows& rows, int src_low, int count, int dst_low, int dst_count, std::map<int, Span>& spans) {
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
std::vector<bool> resample_line(const std::vector<Span>& runs, const std::vector<Span>& spans,
                                std::vector<double>* coverage) {
    std::vector<bool> ink(spans.size());
    std::vector<double> share(spans.size(), 0.0);
    for (std::size_t c = 0; c < spans.size(); ++c) {
        if (spans[c].hi <= spans[c].lo) continue;
        for (const Span& run : runs) share[c] += overlap(run.lo, run.hi, spans[c].lo, spans[c].hi);
        share[c] /= spans[c].hi - spans[c].lo;
        ink[c] = share[c] >= 0.5 - 1e-9;
    }
    for (const Span& run : runs) {
        std::size_t most = spans.size();
        double most_overlap = 0.0;
        bool kept = false;
        for (std::size_t c = 0; c < spans.size(); ++c) {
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
    if (coverage) *coverage = share;
    return ink;
}

std::vector<Span> runs_of(const std::vector<int>& sorted) {
    std::vector<Span> runs;
    for (const int v : sorted) {
        if (!runs.empty() && runs.back().hi == v) runs.back().hi = v + 1;
        else runs.push_back({static_cast<double>(v), static_cast<double>(v + 1)});
    }
    return runs;
}

}  // namespace

Grid blank_grid(const TargetDims& d) {
    return Grid(static_cast<std::size_t>(d.rows()), std::vector<bool>(static_cast<std::size_t>(d.cells())));
}

ScaledGlyph scale_glyph(const Dots& source, const SourceFont& font, const TargetDims& d) {
    Rows rows = rows_of(source);
    compact_dots(rows);
    int top = font.cap_height - 1;
    if (!rows.empty()) top = std::max(top, rows.rbegin()->first);

    // Rows: each band of the source onto its band of the target.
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
    std::vector<Span> row_spans(static_cast<std::size_t>(d.rows()), Span{0, 0});
    for (int row = 0; row < d.rows(); ++row) {
        const auto span = by_y.find(d.cap_height - 1 - row);
        if (span != by_y.end()) row_spans[static_cast<std::size_t>(row)] = span->second;
    }

    // Columns: the source cell spread evenly over the target cell.
    std::vector<Span> col_spans;
    const double step = static_cast<double>(font.cell_width) / d.cells();
    for (int col = 0; col < d.cells(); ++col) col_spans.push_back({col * step, (col + 1) * step});

    // Ink left of the cell's origin (a glyph that overhangs its neighbour,
    // as in proportional faces) or beyond its advance is moved into the
    // cell, as little as it takes.
    int shift = 0;
    if (!rows.empty()) {
        int left = rows.begin()->second.front(), right = left;
        for (const auto& [y, xs] : rows) {
            left = std::min(left, xs.front());
            right = std::max(right, xs.back());
        }
        if (left < 0) shift = -left;
        else if (right >= font.cell_width) shift = -std::min(left, right - (font.cell_width - 1));
    }

    // Across first: each inked source row resampled to the target's columns.
    const double bottom = -font.descent;
    std::map<int, std::vector<bool>> across;
    std::map<int, std::vector<double>> across_share;
    for (const auto& [y, xs] : rows) {
        if (y < bottom) continue;
        std::vector<int> inside;
        for (const int x : xs)
            if (x + shift >= 0 && x + shift < font.cell_width) inside.push_back(x + shift);
        if (inside.empty()) continue;
        across[y] = resample_line(runs_of(inside), col_spans, &across_share[y]);
    }

    // Then down each target column.
    const auto rows_n = static_cast<std::size_t>(d.rows()), cells_n = static_cast<std::size_t>(d.cells());
    ScaledGlyph out{blank_grid(d), std::vector<std::vector<double>>(rows_n, std::vector<double>(cells_n, 0.0))};
    // The source rows run upwards, the target rows downwards: the spans
    // are turned to source rows counted downwards from the top.
    std::vector<Span> down_spans;
    for (const Span& s : row_spans) down_spans.push_back(s.hi > s.lo ? Span{-s.hi, -s.lo} : s);
    for (int col = 0; col < d.cells(); ++col) {
        std::vector<int> inked;  // source rows counted downwards (row y covers -y - 1 to -y), ascending
        for (auto it = across.rbegin(); it != across.rend(); ++it)
            if (it->second[static_cast<std::size_t>(col)]) inked.push_back(-it->first - 1);
        const std::vector<bool> ink = resample_line(runs_of(inked), down_spans, nullptr);
        for (std::size_t row = 0; row < rows_n; ++row) out.dots[row][static_cast<std::size_t>(col)] = ink[row];
    }
    // The share of each cell the source inks, for telling letters apart.
    for (const auto& [y, share] : across_share)
        for (int row = 0; row < d.rows(); ++row) {
            const Span& s = row_spans[static_cast<std::size_t>(row)];
            const double o = s.hi > s.lo ? overlap(y, y + 1, s.lo, s.hi) / (s.hi - s.lo) : 0.0;
            if (o <= 0.0) continue;
            for (std::size_t col = 0; col < cells_n; ++col)
                out.coverage[static_cast<std::size_t>(row)][col] += o * share[col];
        }
    return out;
}

}  // namespace tvfont
