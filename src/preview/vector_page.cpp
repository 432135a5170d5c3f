#include "preview/vector_page.h"

#include "preview/units.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace tv::preview {

namespace {

// Blank columns inside a line are passed over by moving the text when
// there are at least this many; fewer are shown as the blank glyph.
constexpr std::uint32_t gap_columns = 16;
// A run of text is placed anew after at most this many columns: renderers
// add up the columns' advances in fixed point, and ghostscript, cutting
// each to 1/256 of a pixel, would otherwise draw the end of a long line up
// to two pixels short (at 288 pixels to the inch).
constexpr std::uint32_t run_columns = 32;

// Writes v in decimal at `out` (room for 20 characters); returns the end.
char* put_number(char* out, std::int64_t v) { return std::to_chars(out, out + 20, v).ptr; }

// Where the text of a page stands: the start of its last run.
struct Pen {
    std::int64_t x = 0, y = 0;
};

char* move_to(char* out, Pen& pen, std::int64_t x, std::int64_t y) {
    out = put_number(out, x - pen.x);
    *out++ = ' ';
    out = put_number(out, y - pen.y);
    *out++ = ' ';
    *out++ = 'T';
    *out++ = 'd';
    pen = {x, y};
    return out;
}

// Glyph bytes that a literal string cannot hold as they are: the
// delimiters and the backslash, and the two line ends, which a reader may
// take for a line's end (ghostscript reads two line feeds in a row as one).
constexpr std::array<bool, 256> needs_escape = [] {
    std::array<bool, 256> a{};
    for (const int b : {'(', ')', '\\', '\r', '\n'}) a[b] = true;
    return a;
}();

// How a byte that needs an escape is written after its backslash.
constexpr char escaped(std::uint8_t b) { return b == '\r' ? 'r' : b == '\n' ? 'n' : static_cast<char>(b); }

// The page's text, written through a pointer into a buffer that only ever
// grows: the bytes past `used` are spare room, never cleared, so that a
// page's text costs no more than writing it.
struct PageText {
    std::string& buffer;
    std::size_t used = 0;

    // Room for `n` more bytes; returns where they go.
    char* reserve(std::size_t n) {
        if (buffer.size() < used + n) buffer.resize(std::max(used + n, buffer.size() * 2));
        return buffer.data() + used;
    }
    void done(const char* end) { used = static_cast<std::size_t>(end - buffer.data()); }
    void add(std::string_view text) {
        char* out = reserve(text.size());
        std::memcpy(out, text.data(), text.size());
        done(out + text.size());
    }
};

// The first column from `i` on where a pin of `pins` fires, or `count`.
// A line is mostly blank between the letters it crosses: the blanks are
// passed eight columns at a time.
std::uint32_t next_inked(const std::uint16_t* columns, std::uint32_t i, std::uint32_t count, std::uint16_t pins) {
    const std::uint64_t pins4 = pins * column_lanes;
    while (i + 8 <= count) {
        // The lowest set bit names the first inked column.
        if (const std::uint64_t a = four_columns(columns + i, pins4))
            return i + static_cast<std::uint32_t>(std::countr_zero(a)) / 16;
        if (const std::uint64_t b = four_columns(columns + i + 4, pins4))
            return i + 4 + static_cast<std::uint32_t>(std::countr_zero(b)) / 16;
        i += 8;
    }
    while (i < count && !(columns[i] & pins)) ++i;
    return i;
}

// The first column from `i` on where no pin of `pins` fires, or `count`.
std::uint32_t next_blank(const std::uint16_t* columns, std::uint32_t i, std::uint32_t count, std::uint16_t pins) {
    const std::uint64_t pins4 = pins * column_lanes;
    while (i + 4 <= count) {
        // A lane below 0x8000 that is zero borrows from its top bit; the
        // lowest lane so marked is the first blank column (a borrow only
        // runs on into the lanes above it).
        const std::uint64_t w = four_columns(columns + i, pins4);
        if (const std::uint64_t z = (w - column_lanes) & ~w & (column_lanes << 15))
            return i + static_cast<std::uint32_t>(std::countr_zero(z)) / 16;
        i += 4;
    }
    while (i < count && (columns[i] & pins)) ++i;
    return i;
}

// The rows of glyphs a line is shown in: the top eight pins, and the
// ninth pin shown apart as the top pin's glyph, eight pins lower.
enum class Row { top, ninth };
template <Row row>
constexpr std::uint16_t row_pins = row == Row::top ? 0x1FE : 0x001;

template <Row row>
std::uint8_t glyph(std::uint16_t column) {
    if constexpr (row == Row::top) return static_cast<std::uint8_t>((column & row_pins<row>) >> 1);
    else return static_cast<std::uint8_t>((column & row_pins<row>) << 7);
}

// Shows one row of glyphs of a line whose first column stands at (x, y),
// noting the glyphs in `used` (the font's 256). Long blank stretches are
// passed over, long runs cut, by placing the next run.
template <Row row>
void show_row(PageText& text, Pen& pen, std::int64_t x, std::int64_t y, const std::uint16_t* columns,
              std::uint32_t count, std::int32_t step, bool* used) {
    constexpr std::uint16_t pins = row_pins<row>;
    // At most two bytes a column, and a placement (two numbers of up to 20
    // characters and "Td(" ")Tj\n") a run.
    const std::size_t runs = count / gap_columns + count / run_columns + 2;
    char* out = text.reserve(2 * std::size_t{count} + 56 * runs);
    // Runs are cut on a grid of the track's columns, every `run_columns`
    // from the sheet's left edge, not from where a run begins: the passes
    // of the head over the lines of a page then repeat each other's runs
    // and placements byte for byte, which a compressor's quickest levels
    // find, where cuts that wander with the ink split each pass anew.
    const std::int64_t column0 = x >= 0 ? x / step : -((-x + step - 1) / step);
    const auto grid_phase = static_cast<std::uint32_t>(((column0 % run_columns) + run_columns) % run_columns);
    std::uint32_t i = next_inked(columns, 0, count, pins);
    while (i < count) {
        // The run ends at the grid's next cut, or before blanks that reach
        // the line's end, the cut, or make a gap; shorter blanks are shown
        // as the blank glyph.
        const std::uint32_t begin = i;
        const std::uint32_t stop = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(count, std::uint64_t{begin} + run_columns - (grid_phase + begin) % run_columns));
        std::uint32_t end;
        for (;;) {
            ++i;  // a stretch of inked columns, at least one
            if (i < stop) i = next_blank(columns, i, stop, pins);
            end = next_inked(columns, i, count, pins);
            if (i >= stop || end >= stop || end - i >= gap_columns) break;
            i = end;
        }
        out = move_to(out, pen, x + std::int64_t{begin} * step, y);
        *out++ = '(';
        std::uint32_t k = begin;
        if constexpr (row == Row::top) {
            // Four columns at a time while none needs an escape: a column's
            // glyph is the low byte of its 16 bits moved right by one.
            for (; k + 4 <= i; k += 4) {
                std::uint64_t w;
                std::memcpy(&w, columns + k, sizeof w);
                w = (w >> 1) & 0x00FF00FF00FF00FF;
                const auto b0 = static_cast<std::uint8_t>(w), b1 = static_cast<std::uint8_t>(w >> 16),
                           b2 = static_cast<std::uint8_t>(w >> 32), b3 = static_cast<std::uint8_t>(w >> 48);
                if (needs_escape[b0] | needs_escape[b1] | needs_escape[b2] | needs_escape[b3]) break;
                used[b0] = used[b1] = used[b2] = used[b3] = true;
                w = (w | w >> 8) & 0x0000FFFF0000FFFF;
                const auto four = static_cast<std::uint32_t>(w | w >> 16);
                std::memcpy(out, &four, sizeof four);
                out += sizeof four;
            }
        }
        for (; k < i; ++k) {
            const std::uint8_t b = glyph<row>(columns[k]);
            used[b] = true;
            if (needs_escape[b]) {
                *out++ = '\\';
                *out++ = escaped(b);
            } else {
                *out++ = static_cast<char>(b);
            }
        }
        *out++ = ')';
        *out++ = 'T';
        *out++ = 'j';
        *out++ = '\n';
        i = end;
    }
    text.done(out);
}

// Shows a row as show_row does; a row whose top pin lies above the sheet
// while some of its pins reach onto it is shown in the raised font, from an
// origin eight pins lower, on the sheet.
template <Row row>
void show_row_on_sheet(PageText& text, Pen& pen, std::int64_t x, std::int64_t y, const std::uint16_t* columns,
                       std::uint32_t count, std::int32_t step, GlyphsUsed& used, int raise) {
    const bool raised = y < 0 && y + raise >= 0;
    if (raised) text.add(std::string(raised_font_name) + " 1 Tf\n");
    show_row<row>(text, pen, x, raised ? y + raise : y, columns, count, step, used.data() + (raised ? 256 : 0));
    if (raised) text.add(std::string(pin_font_name) + " 1 Tf\n");
}

}  // namespace

std::string_view vector_page(const PinLines& sheet, const std::string& height_pt, std::string& buffer, GlyphsUsed& used,
                             Pins kind) {
    PageText text{buffer};
    // User space in the pin font's units (preview/pin_font.h), y down from
    // the top edge: 1/216 inch on a 9-pin printer's sheet, whose places are
    // all whole steps of its paper, 1/1080 on a 24-pin printer's. A scale
    // down written a hair long, not short: a renderer that rounds a glyph's
    // origin down to its pixel (poppler) would otherwise put a place meant
    // for the edge of a pixel a whole pixel higher; the hair adds up to far
    // less than a pixel over any sheet.
    const bool nine = kind == Pins::nine;
    const std::int64_t per_unit = nine ? units_per_job_unit : 1;
    // Marked as an artifact: the pins are the letters' ink, not text.
    text.add(std::string("/Artifact BMC q .05 0 0 ") + (nine ? "-.3333333334" : "-.0666666667") + " 0 " + height_pt +
             " cm BT " + pin_font_name + " 1 Tf\n");
    static_assert(x_units_per_inch == 1440 && y_units_per_inch == 1080 && job_units_per_inch == 216,
                  "the matrices above");
    const int raise = raised_by_of(kind);
    Pen pen;
    std::int32_t step = 0;
    for (const PinLine& l : sheet.lines) {
        const std::uint16_t* const columns = sheet.columns.data() + l.first;
        if (l.step != step) {
            step = l.step;
            text.add(std::to_string(step) + " Tc\n");
        }
        // The top eight pins are a column's glyph; the ninth is shown apart
        // as the top pin's glyph, eight pins lower. Lines of eight-pin
        // graphics never fire it, and their second row is passed by.
        const std::int64_t y = l.y / per_unit;
        show_row_on_sheet<Row::top>(text, pen, l.x, y, columns, l.count, step, used, raise);
        if (l.ninth)
            show_row_on_sheet<Row::ninth>(text, pen, l.x, y + std::int64_t{pin_count - 1} * pin_pitch / per_unit,
                                          columns, l.count, step, used, raise);
    }
    text.add("ET Q\nEMC\n");
    return {buffer.data(), text.used};
}

}  // namespace tv::preview
