#include "fontimport/letter_building.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/cp437.h"

namespace tvfont {

namespace {

using Grid = std::vector<std::vector<bool>>;

Grid blank_grid(const TargetDims& d) {
    return Grid(static_cast<std::size_t>(d.rows()), std::vector<bool>(static_cast<std::size_t>(d.cells())));
}

bool has(const Dots& d, int x, int y) { return d.count({x, y}) != 0; }

// How much repeating source row y thickens the letter: dots in horizontal
// runs count fully, dots on diagonals half, dots of vertical strokes
// hardly at all. A blank row between inked rows is the cheapest to
// repeat; a blank row outside the ink is not, so the letter takes the
// stretch.
double row_weight(const Dots& dots, int y) {
    bool any = false;
    int low = 1 << 20, high = -(1 << 20);
    for (const auto& [x, yy] : dots) {
        low = std::min(low, yy);
        high = std::max(high, yy);
        any = any || yy == y;
    }
    if (!any) return !dots.empty() && low < y && y < high ? 0.0 : 0.5;
    double weight = 0.0;
    for (const auto& [x, yy] : dots) {
        if (yy != y) continue;
        if (has(dots, x - 1, y) || has(dots, x + 1, y)) weight += 1.0;
        else if (has(dots, x, y - 1) || has(dots, x, y + 1)) weight += 0.1;
        else weight += 0.5;
    }
    return weight;
}

// How often each of `count` source rows from `low` up is repeated so that
// they fill `target` rows. Stretching tries every way of handing out the
// extra rows and keeps the cheapest (thin horizontal strokes, an even
// spread); shrinking keeps evenly spaced rows.
std::vector<int> repeats_for_band(const Dots& dots, int low, int count, int target) {
    if (count <= 0) return {};
    std::vector<int> best_reps(static_cast<std::size_t>(count), 0);
    if (target < count) {
        for (int k = 0; k < target; ++k) ++best_reps[static_cast<std::size_t>((2 * k + 1) * count / (2 * target))];
        return best_reps;
    }
    std::vector<double> weights;
    for (int k = 0; k < count; ++k) weights.push_back(row_weight(dots, low + k));
    const int extra = target - count;
    double best = 0;
    bool found = false;
    std::vector<int> combo(static_cast<std::size_t>(extra), 0);  // non-decreasing, in lexicographic order
    std::vector<int> reps(static_cast<std::size_t>(count));
    for (;;) {
        std::fill(reps.begin(), reps.end(), 1);
        for (int k : combo) ++reps[static_cast<std::size_t>(k)];
        double cost = 0.0;
        for (int k = 0; k < count; ++k) {
            const int r = reps[static_cast<std::size_t>(k)] - 1;
            cost += r * (weights[static_cast<std::size_t>(k)] + 0.05) + static_cast<double>(r * r) * 0.6;
        }
        int filled = 0;
        for (int k = 0; k < count; ++k) {
            filled += reps[static_cast<std::size_t>(k)];
            const double even = static_cast<double>((k + 1) * target) / count;
            cost += 0.3 * std::abs(filled - even);
        }
        if (!found || cost < best - 1e-9) {
            best = cost;
            best_reps = reps;
            found = true;
        }
        // The next combination with replacement.
        int i = extra - 1;
        while (i >= 0 && combo[static_cast<std::size_t>(i)] == count - 1) --i;
        if (i < 0) break;
        const int v = combo[static_cast<std::size_t>(i)] + 1;
        for (int j = i; j < extra; ++j) combo[static_cast<std::size_t>(j)] = v;
    }
    return best_reps;
}

void scale_band(const Dots& dots, int src_low, int src_count, int dst_low, int dst_count, std::map<int, int>& mapping) {
    const std::vector<int> reps = repeats_for_band(dots, src_low, src_count, dst_count);
    int y = dst_low;
    for (int k = 0; k < static_cast<int>(reps.size()); ++k)
        for (int r = 0; r < reps[static_cast<std::size_t>(k)]; ++r) mapping[y++] = src_low + k;
}

// Each lone plus-shaped cluster (a full stop, the dots of a colon) becomes
// a square of 2 by 2: stretched, the plus would print as a cross.
Dots compact_dots(const Dots& dots) {
    const Dots plus{{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    Dots result = dots;
    for (const auto& [x, y] : dots) {
        Dots around;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (has(dots, x + dx, y + dy)) around.insert({dx, dy});
        if (around != plus) continue;
        for (const auto& [dx, dy] : plus) result.erase({x + dx, y + dy});
        for (const auto& p : Dots{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) result.insert(p);
    }
    return result;
}

Grid scale_glyph(const Dots& source, const SourceFont& font, const TargetDims& d) {
    const Dots dots = compact_dots(source);
    int top = font.cap_height - 1;
    for (const auto& [x, y] : dots) top = std::max(top, y);
    const int upper = d.cap_height - d.lower_height;
    std::map<int, int> mapping;
    scale_band(dots, -font.descent, font.descent, -d.descender, d.descender, mapping);
    if (top - font.x_height + 1 <= upper || top - font.x_height + 1 <= 0) {
        scale_band(dots, 0, font.x_height, 0, d.lower_height, mapping);
        scale_band(dots, font.x_height, top - font.x_height + 1, d.lower_height, upper, mapping);
    } else {
        // Accents far above the capitals: the whole height above the base
        // line is spread over the capital height.
        scale_band(dots, 0, top + 1, 0, d.cap_height, mapping);
    }
    Grid grid = blank_grid(d);
    for (int row = 0; row < d.rows(); ++row) {
        const auto src = mapping.find(d.cap_height - 1 - row);
        if (src == mapping.end()) continue;
        for (int col = 0; col < d.cells(); ++col) {
            // Columns as they are when the widths agree, else the nearest.
            const int x = font.cell_width == d.cells() ? col : col * font.cell_width / d.cells();
            if (has(dots, x, src->second)) grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = true;
        }
    }
    return grid;
}

// ---- Drawn by rule ----

struct Arms { int up, down, left, right; };  // 0 none, 1 single, 2 double
const std::map<int, Arms> box_arms = {
    {179, {1, 1, 0, 0}}, {180, {1, 1, 1, 0}}, {181, {1, 1, 2, 0}}, {182, {2, 2, 1, 0}},
    {183, {0, 2, 1, 0}}, {184, {0, 1, 2, 0}}, {185, {2, 2, 2, 0}}, {186, {2, 2, 0, 0}},
    {187, {0, 2, 2, 0}}, {188, {2, 0, 2, 0}}, {189, {2, 0, 1, 0}}, {190, {1, 0, 2, 0}},
    {191, {0, 1, 1, 0}}, {192, {1, 0, 0, 1}}, {193, {1, 0, 1, 1}}, {194, {0, 1, 1, 1}},
    {195, {1, 1, 0, 1}}, {196, {0, 0, 1, 1}}, {197, {1, 1, 1, 1}}, {198, {1, 1, 0, 2}},
    {199, {2, 2, 0, 1}}, {200, {2, 0, 0, 2}}, {201, {0, 2, 0, 2}}, {202, {2, 0, 2, 2}},
    {203, {0, 2, 2, 2}}, {204, {2, 2, 0, 2}}, {205, {0, 0, 2, 2}}, {206, {2, 2, 2, 2}},
    {207, {1, 0, 2, 2}}, {208, {2, 0, 1, 1}}, {209, {0, 1, 2, 2}}, {210, {0, 2, 1, 1}},
    {211, {2, 0, 1, 0}}, {212, {1, 0, 0, 2}}, {213, {0, 1, 0, 2}}, {214, {0, 2, 0, 1}},
    {215, {2, 2, 1, 1}}, {216, {1, 1, 2, 2}}, {217, {1, 0, 1, 0}}, {218, {0, 1, 0, 1}},
};

// The lines shared by every box-drawing letter (1-based): the single line
// and the two lines of a double one, the same in every cell so they join.
struct BoxLines { int mid_row, mid_col, double_rows[2], double_cols[2]; };
BoxLines box_lines(const TargetDims& d) {
    const int r = (d.rows() + 1) / 2, c = d.cells() / 2;
    return {r, c, {r - 2, r + 2}, {c - 1, c + 1}};
}

void put(Grid& g, int row, int col) {
    if (row >= 1 && col >= 1 && row <= static_cast<int>(g.size()) && col <= static_cast<int>(g[0].size()))
        g[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = true;
}

std::pair<int, int> single_stops(int first, int second, int other_first, int other_second, int other_style,
                                 int length, int mid, const int doubles[2]) {
    if (other_style != 2) return {mid, mid};
    if (other_first && other_second) {
        if (first && second) return {length, 1};  // a crossing runs straight on
        return {doubles[0], doubles[1]};          // a tee stops at the near line
    }
    return {doubles[1], doubles[0]};              // a corner reaches the far line
}

Grid double_box(const Arms& a, const TargetDims& d, const BoxLines& l) {
    const int rows = d.rows(), cells = d.cells();
    auto inside = [&](int row, int col) {
        const bool band_v = l.double_cols[0] <= col && col <= l.double_cols[1];
        const bool band_h = l.double_rows[0] <= row && row <= l.double_rows[1];
        return (band_v && band_h) || (band_v && a.up && row <= l.double_rows[1]) ||
               (band_v && a.down && row >= l.double_rows[0]) || (band_h && a.left && col <= l.double_cols[1]) ||
               (band_h && a.right && col >= l.double_cols[0]);
    };
    Grid g = blank_grid(d);
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= cells; ++col) {
            if (!inside(row, col)) continue;
            bool edge = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = col + dc;
                    // Beyond the cell the arms run on: only the grid one
                    // larger on each side counts as the shape's outside.
                    if (r < 0 || c < 0 || r > rows + 1 || c > cells + 1 || !inside(r, c)) edge = true;
                }
            if (edge) put(g, row, col);
        }
    return g;
}

Grid box_glyph(int code, const TargetDims& d) {
    const Arms a = box_arms.at(code);
    const BoxLines l = box_lines(d);
    const int v_style = std::max(a.up, a.down), h_style = std::max(a.left, a.right);
    if (v_style != 1 && h_style != 1) return double_box(a, d, l);
    Grid g = blank_grid(d);
    if (v_style == 1) {
        const auto [end, start] = single_stops(a.up, a.down, a.left, a.right, h_style, d.rows(), l.mid_row, l.double_rows);
        if (a.up) for (int r = 1; r <= end; ++r) put(g, r, l.mid_col);
        if (a.down) for (int r = start; r <= d.rows(); ++r) put(g, r, l.mid_col);
    }
    if (h_style == 1) {
        const auto [end, start] = single_stops(a.left, a.right, a.up, a.down, v_style, d.cells(), l.mid_col, l.double_cols);
        if (a.left) for (int c = 1; c <= end; ++c) put(g, l.mid_row, c);
        if (a.right) for (int c = start; c <= d.cells(); ++c) put(g, l.mid_row, c);
    }
    if (v_style == 2)
        for (int col : l.double_cols)
            for (int r = a.up ? 1 : l.mid_row; r <= (a.down ? d.rows() : l.mid_row); ++r) put(g, r, col);
    if (h_style == 2)
        for (int row : l.double_rows)
            for (int c = a.left ? 1 : l.mid_col; c <= (a.right ? d.cells() : l.mid_col); ++c) put(g, row, c);
    return g;
}

// Light shade: a dot every third row and second column (nearly square on
// paper); medium staggers them; dark is medium inverted.
Grid shade_glyph(int code, const TargetDims& d) {
    Grid g = blank_grid(d);
    for (int row = 0; row < d.rows(); ++row)
        for (int col = 0; col < d.cells(); ++col) {
            const bool medium = row % 3 == col % 2;
            g[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                code == 176 ? row % 3 == 1 && col % 2 == 0 : code == 177 ? medium : !medium;
        }
    return g;
}

Grid block_glyph(int code, const TargetDims& d) {
    Grid g = blank_grid(d);
    const int half_row = (d.rows() + 1) / 2, half_col = d.cells() / 2;
    for (int row = 0; row < d.rows(); ++row)
        for (int col = 0; col < d.cells(); ++col)
            g[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                code == 219 ? true : code == 220 ? row >= half_row - 1 : code == 221 ? col < half_col
                : code == 222 ? col >= half_col : row < half_row - 1;
    return g;
}

// The black square, as near square as the grid allows, filling the x height.
Grid square_glyph(const TargetDims& d) {
    Grid g = blank_grid(d);
    for (int row = d.cap_height - d.lower_height + 1; row < d.cap_height; ++row)
        for (int col = 1; col <= d.cap_width; ++col) put(g, row, col);
    return g;
}

}  // namespace

TargetDims choose_dims(const SourceFont& font, const SizeRequest& request) {
    const int height = font.ascent + font.descent;
    if (height <= 0 || font.cell_width <= 0) throw ImportError("has no usable cell size");
    // On paper a row is 3/5 of a column: a square pixel takes 5/3 rows.
    double rows = request.rows > 0 ? request.rows : height * 5.0 / 3.0;
    double scale_x = 1;
    if (request.rows == 0 && rows > 22) {
        scale_x = 22 / rows;
        rows = 22;
    }
    TargetDims d;
    d.spacing = request.spacing;
    d.cap_width = request.cap_width > 0 ? request.cap_width
                                        : static_cast<int>(std::lround(font.cell_width * scale_x)) - d.spacing;
    const double f = std::round(rows) / height;
    d.descender = static_cast<int>(std::ceil(font.descent * f - 1e-9));
    d.cap_height = static_cast<int>(std::lround(rows)) - d.descender;
    // The x height keeps its share of the capital height.
    const double lower = font.cap_height > 0 ? static_cast<double>(font.x_height) * d.cap_height / font.cap_height
                                             : font.x_height * f;
    d.lower_height = std::clamp(static_cast<int>(std::lround(lower)), 1, std::max(d.cap_height, 1));
    if (d.rows() > 22 || d.cells() > 22)
        throw ImportError("makes letters of " + std::to_string(d.rows()) + " rows by " +
                          std::to_string(d.cells()) + " columns; a font file holds at most 22 by 22");
    if (d.cap_height < 1 || d.cap_width < 1 || d.spacing < 0)
        throw ImportError("makes letters too small to draw");
    return d;
}

std::string build_font_file(const SourceFont& font, const TargetDims& d, std::vector<int>& missing) {
    const int record = (d.cells() + 2) * d.rows();
    std::string out;
    for (int v : {d.cap_height, d.cap_width, d.spacing, d.lower_height, d.descender}) {
        std::string field = std::to_string(v);
        field.resize(4, ' ');
        out += field;
    }
    out.resize(static_cast<std::size_t>(record), ' ');
    for (int code = 33; code <= 254; ++code) {
        Grid g;
        if (code == 254) g = square_glyph(d);
        else if (box_arms.count(code)) g = box_glyph(code, d);
        else if (code >= 176 && code <= 178) g = shade_glyph(code, d);
        else if (code >= 219 && code <= 223) g = block_glyph(code, d);
        else {
            const auto found = font.glyphs.find(tv::cp437_to_unicode(static_cast<std::uint8_t>(code)));
            if (found == font.glyphs.end()) {
                missing.push_back(code);
                g = blank_grid(d);
            } else {
                g = scale_glyph(found->second, font, d);
            }
        }
        for (const auto& row : g) {
            for (const bool dot : row) out += dot ? 'B' : ' ';
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace tvfont
