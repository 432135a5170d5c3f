#include "preview/vector_page.h"

#include "preview/units.h"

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

// Shows one row of glyphs of a line whose first column stands at (x, y):
// `glyph(column)` gives each column's byte. Long blank stretches are
// passed over, long runs cut, by placing the next run. Inside the literal
// strings the delimiters and the backslash are escaped, and a carriage
// return, which a reader would take for a line's end.
template <class Glyph>
void show_row(std::string& s, Pen& pen, std::int64_t x, std::int64_t y, const std::uint16_t* columns,
              std::uint32_t count, std::int32_t step, Glyph glyph, GlyphsUsed& used) {
    // At most two bytes a column, and a placement (two numbers of up to 20
    // characters and "Td(" ")Tj\n") a run.
    const std::size_t had = s.size();
    const std::size_t runs = count / gap_columns + count / run_columns + 2;
    s.resize(had + 2 * std::size_t{count} + 56 * runs);
    char* out = s.data() + had;
    std::uint32_t i = 0;
    while (i < count) {
        while (i < count && glyph(columns[i]) == 0) ++i;  // the blanks before a run
        if (i == count) break;
        out = move_to(out, pen, x + std::int64_t{i} * step, y);
        *out++ = '(';
        std::uint32_t shown = 0;
        while (i < count && shown < run_columns) {
            std::uint32_t blank = 0;
            while (i + blank < count && glyph(columns[i + blank]) == 0) ++blank;
            if (blank >= gap_columns || i + blank == count) {
                i += blank;
                break;
            }
            if (blank) used[0] = true;
            for (std::uint32_t k = 0; k < blank; ++k) *out++ = '\0';
            i += blank;
            shown += blank + 1;
            const std::uint8_t b = glyph(columns[i++]);
            used[b] = true;
            if (b == '(' || b == ')' || b == '\\') {
                *out++ = '\\';
                *out++ = static_cast<char>(b);
            } else if (b == '\r') {
                *out++ = '\\';
                *out++ = 'r';
            } else {
                *out++ = static_cast<char>(b);
            }
        }
        *out++ = ')';
        *out++ = 'T';
        *out++ = 'j';
        *out++ = '\n';
    }
    s.resize(static_cast<std::size_t>(out - s.data()));
}

}  // namespace

void vector_page(const PinLines& sheet, const std::string& height_pt, std::string& content,
                 GlyphsUsed& used) {
    content.clear();
    content.reserve(sheet.columns.size() + sheet.lines.size() * 64 + 256);
    // User space in the sheet's exact units, y down from the top edge.
    content += "q .05 0 0 -.3333333333 0 " + height_pt + " cm BT " + pin_font_name + " 1 Tf\n";
    static_assert(x_units_per_inch == 1440 && y_units_per_inch == 216, "the matrix above");
    Pen pen;
    std::int32_t step = 0;
    for (const PinLine& l : sheet.lines) {
        const std::uint16_t* const columns = sheet.columns.data() + l.first;
        if (l.step != step) {
            step = l.step;
            content += std::to_string(step) + " Tc\n";
        }
        show_row(content, pen, l.x, l.y, columns, l.count, step,
                 [](std::uint16_t c) { return static_cast<std::uint8_t>(c >> 1); }, used);
        // The ninth pin: the top pin's glyph, eight pins lower.
        show_row(content, pen, l.x, l.y + std::int64_t{pin_count - 1} * pin_pitch, columns, l.count, step,
                 [](std::uint16_t c) { return static_cast<std::uint8_t>((c & 1) << 7); }, used);
    }
    content += "ET Q\n";
}

}  // namespace tv::preview
