#include "fontimport/letter_building.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "charset/cp437.h"

namespace tvfont {

namespace {

// ---- Drawn by rule ----

struct Arms {
    int up, down, left, right;
};  // 0 none, 1 single, 2 double
const std::map<int, Arms> box_arms = {
    {179, {1, 1, 0, 0}}, {180, {1, 1, 1, 0}}, {181, {1, 1, 2, 0}}, {182, {2, 2, 1, 0}}, {183, {0, 2, 1, 0}},
    {184, {0, 1, 2, 0}}, {185, {2, 2, 2, 0}}, {186, {2, 2, 0, 0}}, {187, {0, 2, 2, 0}}, {188, {2, 0, 2, 0}},
    {189, {2, 0, 1, 0}}, {190, {1, 0, 2, 0}}, {191, {0, 1, 1, 0}}, {192, {1, 0, 0, 1}}, {193, {1, 0, 1, 1}},
    {194, {0, 1, 1, 1}}, {195, {1, 1, 0, 1}}, {196, {0, 0, 1, 1}}, {197, {1, 1, 1, 1}}, {198, {1, 1, 0, 2}},
    {199, {2, 2, 0, 1}}, {200, {2, 0, 0, 2}}, {201, {0, 2, 0, 2}}, {202, {2, 0, 2, 2}}, {203, {0, 2, 2, 2}},
    {204, {2, 2, 0, 2}}, {205, {0, 0, 2, 2}}, {206, {2, 2, 2, 2}}, {207, {1, 0, 2, 2}}, {208, {2, 0, 1, 1}},
    {209, {0, 1, 2, 2}}, {210, {0, 2, 1, 1}}, {211, {2, 0, 0, 1}}, {212, {1, 0, 0, 2}}, {213, {0, 1, 0, 2}},
    {214, {0, 2, 0, 1}}, {215, {2, 2, 1, 1}}, {216, {1, 1, 2, 2}}, {217, {1, 0, 1, 0}}, {218, {0, 1, 0, 1}},
};

// The lines shared by every box-drawing letter (1-based): the single line
// and the two lines of a double one, the same in every cell so they join.
struct BoxLines {
    int mid_row, mid_col, double_rows[2], double_cols[2];
};
BoxLines box_lines(const FontDims& d) {
    // Centred, so that a narrow cell keeps a column on each side of a
    // double line for the arm of a single one.
    const int r = (letter_rows(d) + 1) / 2, c = (letter_cells(d) + 1) / 2;
    return {r, c, {r - 2, r + 2}, {c - 1, c + 1}};
}

void put(Grid& g, int row, int col) {
    if (row >= 1 && col >= 1 && row <= static_cast<int>(g.size()) && col <= static_cast<int>(g[0].size()))
        g[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = true;
}

std::pair<int, int> single_stops(int first, int second, int other_first, int other_second, int other_style, int length,
                                 int mid, const int doubles[2]) {
    if (other_style != 2) return {mid, mid};
    if (other_first && other_second) {
        if (first && second) return {length, 1};  // a crossing runs straight on
        return {doubles[0], doubles[1]};          // a tee stops at the near line
    }
    return {doubles[1], doubles[0]};  // a corner reaches the far line
}

Grid double_box(const Arms& a, const FontDims& d, const BoxLines& l) {
    const int rows = letter_rows(d), cells = letter_cells(d);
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

Grid box_glyph(int code, const FontDims& d) {
    const Arms a = box_arms.at(code);
    const BoxLines l = box_lines(d);
    const int v_style = std::max(a.up, a.down), h_style = std::max(a.left, a.right);
    if (v_style != 1 && h_style != 1) return double_box(a, d, l);
    Grid g = blank_grid(d);
    if (v_style == 1) {
        const auto [end, start] =
            single_stops(a.up, a.down, a.left, a.right, h_style, letter_rows(d), l.mid_row, l.double_rows);
        if (a.up)
            for (int r = 1; r <= end; ++r) put(g, r, l.mid_col);
        if (a.down)
            for (int r = start; r <= letter_rows(d); ++r) put(g, r, l.mid_col);
    }
    if (h_style == 1) {
        const auto [end, start] =
            single_stops(a.left, a.right, a.up, a.down, v_style, letter_cells(d), l.mid_col, l.double_cols);
        if (a.left)
            for (int c = 1; c <= end; ++c) put(g, l.mid_row, c);
        if (a.right)
            for (int c = start; c <= letter_cells(d); ++c) put(g, l.mid_row, c);
    }
    if (v_style == 2)
        for (int col : l.double_cols)
            for (int r = a.up ? 1 : l.mid_row; r <= (a.down ? letter_rows(d) : l.mid_row); ++r) put(g, r, col);
    if (h_style == 2)
        for (int row : l.double_rows)
            for (int c = a.left ? 1 : l.mid_col; c <= (a.right ? letter_cells(d) : l.mid_col); ++c) put(g, row, c);
    return g;
}

// Light shade: a dot every third row and second column (nearly square on
// paper); medium staggers them; dark is medium inverted.
Grid shade_glyph(int code, const FontDims& d) {
    Grid g = blank_grid(d);
    for (int row = 0; row < letter_rows(d); ++row)
        for (int col = 0; col < letter_cells(d); ++col) {
            const bool medium = row % 3 == col % 2;
            g[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = code == 176 ? row % 3 == 1 && col % 2 == 0
                                                                              : code == 177 ? medium
                                                                                            : !medium;
        }
    return g;
}

Grid block_glyph(int code, const FontDims& d) {
    Grid g = blank_grid(d);
    const int half_row = (letter_rows(d) + 1) / 2, half_col = letter_cells(d) / 2;
    for (int row = 0; row < letter_rows(d); ++row)
        for (int col = 0; col < letter_cells(d); ++col)
            g[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = code == 219   ? true
                                                                              : code == 220 ? row >= half_row - 1
                                                                              : code == 221 ? col < half_col
                                                                              : code == 222 ? col >= half_col
                                                                                            : row < half_row - 1;
    return g;
}

// The black square, as near square as the grid allows, filling the x height.
Grid square_glyph(const FontDims& d) {
    Grid g = blank_grid(d);
    for (int row = d.cap_height - d.lower_height + 1; row < d.cap_height; ++row)
        for (int col = 1; col <= d.cap_width; ++col) put(g, row, col);
    return g;
}

}  // namespace

namespace {

// The dimensions for `rows` rows a letter, the source's columns scaled by
// `scale_x`, before any range is applied.
FontDims dims_for(const SourceFont& font, const SizeRequest& request, int rows, double scale_x) {
    const int height = font.ascent + font.descent;
    FontDims d;
    d.spacing = request.spacing;
    d.cap_width = request.cap_width > 0 ? request.cap_width
                                        : static_cast<int>(std::lround(font.cell_width * scale_x)) - d.spacing;
    const double f = static_cast<double>(rows) / height;
    d.descender = static_cast<int>(std::ceil(font.descent * f - 1e-9));
    d.cap_height = rows - d.descender;
    // The x height keeps its share of the capital height.
    const double lower =
        font.cap_height > 0 ? static_cast<double>(font.x_height) * d.cap_height / font.cap_height : font.x_height * f;
    d.lower_height = static_cast<int>(std::lround(lower));
    return d;
}

std::string range_text(int low, int high) { return std::to_string(low) + " to " + std::to_string(high); }

}  // namespace

FontDims choose_dims(const SourceFont& font, const SizeRequest& request) {
    const int height = font.ascent + font.descent;
    if (height <= 0 || font.cell_width <= 0) throw ImportError("has no usable cell size");
    if (request.cap_width > 0 && (request.cap_width < tv::min_capital || request.cap_width > tv::max_capital))
        throw ImportError("cannot be made " + std::to_string(request.cap_width) +
                          " columns wide: the capital width is " + range_text(tv::min_capital, tv::max_capital) +
                          " columns");
    if (request.rows > 0 && request.rows > tv::max_letter_rows)
        throw ImportError("cannot be made " + std::to_string(request.rows) + " rows high: a letter has at most " +
                          std::to_string(tv::max_letter_rows) + " rows");
    FontDims d;
    if (request.rows > 0) {
        d = dims_for(font, request, request.rows, 1.0);
        if (d.cap_height < tv::min_capital || d.cap_height > tv::max_capital)
            throw ImportError("makes capitals " + std::to_string(d.cap_height) + " rows high at --height " +
                              std::to_string(request.rows) + ": the capital height is " +
                              range_text(tv::min_capital, tv::max_capital) + " rows");
        if (d.lower_height < tv::min_capital)
            throw ImportError("makes lower-case letters " + std::to_string(d.lower_height) + " rows high at --height " +
                              std::to_string(request.rows) + ": the lower-case height is " +
                              range_text(tv::min_capital, d.cap_height) + " rows");
    } else {
        // On paper a row is 3/5 of a column: a square pixel takes 5/3 rows.
        // Too tall a face is scaled down as a whole, keeping its proportions;
        // the nearest size inside the ranges otherwise.
        const double natural = height * 5.0 / 3.0;
        int rows = static_cast<int>(std::lround(std::min(natural, static_cast<double>(tv::max_letter_rows))));
        d = dims_for(font, request, rows, std::min(1.0, rows / natural));
        while (d.cap_height > tv::max_capital && rows > tv::min_capital) {
            --rows;
            d = dims_for(font, request, rows, std::min(1.0, rows / natural));
        }
        while (d.cap_height < tv::min_capital && rows < tv::max_letter_rows) d = dims_for(font, request, ++rows, 1.0);
        if (request.cap_width == 0) d.cap_width = std::clamp(d.cap_width, tv::min_capital, tv::max_capital);
    }
    const int most_spacing = std::min(tv::max_spacing, tv::max_letter_cells - d.cap_width);
    if (d.spacing > most_spacing)
        throw ImportError("cannot have a spacing of " + std::to_string(d.spacing) + " columns with capitals " +
                          std::to_string(d.cap_width) + " wide: the spacing is " + range_text(0, most_spacing));
    d.lower_height = std::clamp(d.lower_height, tv::min_capital, std::max(d.cap_height, tv::min_capital));
    if (d.cap_height < tv::min_capital || d.cap_height > tv::max_capital || d.cap_width < tv::min_capital ||
        d.cap_width > tv::max_capital || d.descender < 0 || letter_rows(d) > tv::max_letter_rows)
        throw ImportError("makes letters of " + std::to_string(letter_rows(d)) + " rows by " +
                          std::to_string(letter_cells(d)) + " columns, outside what a font holds");
    return d;
}

namespace {

bool drawn_by_rule(int code) {
    return code == 254 || box_arms.count(code) || (code >= 176 && code <= 178) || (code >= 219 && code <= 223);
}

Grid rule_glyph(int code, const FontDims& d) {
    if (code == 254) return square_glyph(d);
    if (box_arms.count(code)) return box_glyph(code, d);
    if (code >= 176 && code <= 178) return shade_glyph(code, d);
    return block_glyph(code, d);
}

// A letter that came out the same as another whose source differs is
// changed where the decision to draw a dot was closest: one such cell
// flipped if that is enough, else the closest ones together. Between cells
// equally in doubt, the end of a stroke is shortened before a dot is added
// beside the ink, and a dot away from the ink comes last.
Grid made_distinct(const ScaledGlyph& scaled, const std::set<Grid>& taken) {
    const Grid& dots = scaled.dots;
    auto inked = [&](std::size_t r, std::size_t c, int dr, int dc) {
        const long rr = static_cast<long>(r) + dr, cc = static_cast<long>(c) + dc;
        return rr >= 0 && cc >= 0 && rr < static_cast<long>(dots.size()) && cc < static_cast<long>(dots[0].size()) &&
               dots[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)];
    };
    struct Cell {
        double doubt;
        int rank;
        std::size_t row, col;
    };
    std::vector<Cell> cells;
    for (std::size_t r = 0; r < dots.size(); ++r)
        for (std::size_t c = 0; c < dots[r].size(); ++c) {
            const int neighbours = inked(r, c, -1, 0) + inked(r, c, 1, 0) + inked(r, c, 0, -1) + inked(r, c, 0, 1);
            const int rank = dots[r][c] ? (neighbours <= 1 ? 0 : 3) : (neighbours > 0 ? 1 : 2);
            cells.push_back({std::round(std::abs(scaled.coverage[r][c] - 0.5) * 1000) / 1000, rank, r, c});
        }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.doubt != b.doubt ? a.doubt < b.doubt : a.rank < b.rank;
    });
    for (const Cell& cell : cells) {
        Grid g = dots;
        g[cell.row][cell.col] = !g[cell.row][cell.col];
        if (!taken.count(g)) return g;
    }
    Grid g = dots;
    for (const Cell& cell : cells) {
        g[cell.row][cell.col] = !g[cell.row][cell.col];
        if (!taken.count(g)) return g;
    }
    return dots;
}

}  // namespace

std::string build_font_file(const SourceFont& font, const FontDims& d, std::vector<int>& missing,
                            const std::map<int, Grid>& drawn) {
    std::map<int, Grid> letters;
    // Which letters each shape stands for, so that a letter whose source
    // differs from all of them is kept apart.
    std::map<Grid, std::vector<const Bitmap*>> shapes;
    std::set<Grid> taken;
    auto glyph_of = [&](int code) -> const Bitmap* {
        const auto found = font.glyphs.find(tv::cp437_to_unicode(static_cast<std::uint8_t>(code)));
        return found == font.glyphs.end() ? nullptr : &found->second;
    };
    for (const auto& [code, grid] : drawn) {
        letters[code] = grid;
        taken.insert(grid);
        if (const Bitmap* g = glyph_of(code)) shapes[grid].push_back(g);
    }
    // Letters drawn by rule have no source glyph: no imported letter may
    // take their shape.
    for (int code = 33; code <= 254; ++code)
        if (drawn_by_rule(code) && !letters.count(code)) {
            letters[code] = rule_glyph(code, d);
            taken.insert(letters[code]);
            shapes[letters[code]];
        }
    for (int code = 33; code <= 254; ++code) {
        if (letters.count(code)) continue;
        const Bitmap* source = glyph_of(code);
        if (!source) {
            missing.push_back(code);
            letters[code] = blank_grid(d);
            continue;
        }
        const ScaledGlyph scaled = scale_glyph(*source, font, d);
        Grid g = scaled.dots;
        const auto same = shapes.find(g);
        const bool clash = same != shapes.end() && std::none_of(same->second.begin(), same->second.end(),
                                                                [&](const Bitmap* other) { return *other == *source; });
        if (clash) g = made_distinct(scaled, taken);
        taken.insert(g);
        shapes[g].push_back(source);
        letters[code] = g;
    }
    std::string out = tv::header_record(d);
    std::vector<std::uint8_t> dots;
    for (int code = tv::first_letter_code; code <= tv::last_drawn_code; ++code) {
        dots.clear();
        for (const auto& row : letters[code]) dots.insert(dots.end(), row.begin(), row.end());
        out += tv::letter_record(d, dots);
    }
    return out;
}

}  // namespace tvfont
