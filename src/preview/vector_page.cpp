#include "preview/vector_page.h"

#include "preview/units.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tv::preview {

static_assert(std::endian::native == std::endian::little, "next_inked reads columns lowest first");

namespace {

// Blank columns inside a line are passed over by moving the text when
// there are at least this many; fewer are shown as the blank glyph.
constexpr std::uint32_t gap_columns = 16;
// A run of text is placed anew after at most this many columns: renderers
// add up the columns' advances in fixed point, and ghostscript, cutting
// each to 1/256 of a pixel, would otherwise draw the end of a long line up
// to two pixels short (at 288 pixels to the inch).
constexpr std::uint32_t run_columns = 32;

// Writes v in decimal at `out`; returns the end.
char* put_number(char* out, std::int64_t v) {
    char text[24];
    char* at = text + sizeof text;
    const bool negative = v < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
        *--at = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *out++ = '-';
    while (at < text + sizeof text) *out++ = *at++;
    return out;
}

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

// Pin bytes that a literal string cannot hold as they are: the delimiters
// and the backslash, and a carriage return, which a reader would take for
// a line's end.
constexpr bool needs_escape(std::uint8_t b) { return b == '(' || b == ')' || b == '\\' || b == '\r'; }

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
    const std::uint64_t four = pins * std::uint64_t{0x0001000100010001};
    while (i + 8 <= count) {
        std::uint64_t w[2];
        std::memcpy(w, columns + i, sizeof w);
        // The lowest set bit names the first inked column (the columns lie
        // lowest first in each word).
        if (const std::uint64_t a = w[0] & four) return i + static_cast<std::uint32_t>(std::countr_zero(a)) / 16;
        if (const std::uint64_t b = w[1] & four) return i + 4 + static_cast<std::uint32_t>(std::countr_zero(b)) / 16;
        i += 8;
    }
    while (i < count && !(columns[i] & pins)) ++i;
    return i;
}

// Shows one row of glyphs of a line whose first column stands at (x, y):
// the glyph of a column is its pins of `pins`, moved by `shift` (right for
// a positive one, left for a negative one). Long blank stretches are passed
// over, long runs cut, by placing the next run.
void show_row(PageText& text, Pen& pen, std::int64_t x, std::int64_t y, const std::uint16_t* columns,
              std::uint32_t count, std::int32_t step, std::uint16_t pins, int shift, GlyphsUsed& used) {
    // At most two bytes a column, and a placement (two numbers of up to 20
    // characters and "Td(" ")Tj\n") a run.
    const std::size_t runs = count / gap_columns + count / run_columns + 2;
    char* out = text.reserve(2 * std::size_t{count} + 56 * runs);
    const auto glyph = [pins, shift](std::uint16_t c) {
        const unsigned fired = c & pins;
        return static_cast<std::uint8_t>(shift >= 0 ? fired >> shift : fired << -shift);
    };
    std::uint32_t i = next_inked(columns, 0, count, pins);
    while (i < count) {
        out = move_to(out, pen, x + std::int64_t{i} * step, y);
        *out++ = '(';
        // The run ends after the inked column that reaches its length, or
        // before blanks that reach the line's end or make a gap; shorter
        // blanks are shown as the blank glyph.
        const std::uint32_t last = i + run_columns - 1;
        const std::uint32_t stop = std::min(count, last + 1);
        for (;;) {
            do {  // a stretch of inked columns
                const std::uint8_t b = glyph(columns[i++]);
                used[b] = true;
                if (needs_escape(b)) {
                    *out++ = '\\';
                    *out++ = b == '\r' ? 'r' : static_cast<char>(b);
                } else {
                    *out++ = static_cast<char>(b);
                }
            } while (i < stop && (columns[i] & pins));
            const std::uint32_t end = next_inked(columns, i, count, pins);
            if (i > last || end == count || end - i >= gap_columns) {
                i = end;
                break;
            }
            used[0] = true;
            std::memset(out, 0, end - i);
            out += end - i;
            i = end;
        }
        *out++ = ')';
        *out++ = 'T';
        *out++ = 'j';
        *out++ = '\n';
    }
    text.done(out);
}

}  // namespace

std::string_view vector_page(const PinLines& sheet, const std::string& height_pt, std::string& buffer,
                             GlyphsUsed& used) {
    PageText text{buffer};
    // User space in the sheet's exact units, y down from the top edge.
    text.add("q .05 0 0 -.3333333333 0 " + height_pt + " cm BT " + pin_font_name + " 1 Tf\n");
    static_assert(x_units_per_inch == 1440 && y_units_per_inch == 216, "the matrix above");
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
        show_row(text, pen, l.x, l.y, columns, l.count, step, 0x1FE, 1, used);
        std::uint16_t fired = 0;
        for (std::uint32_t i = 0; i < l.count; ++i) fired |= columns[i];
        if (fired & 1)
            show_row(text, pen, l.x, l.y + std::int64_t{pin_count - 1} * pin_pitch, columns, l.count, step, 0x001, -7,
                     used);
    }
    text.add("ET Q\n");
    return {buffer.data(), text.used};
}

}  // namespace tv::preview
