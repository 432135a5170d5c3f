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

void put_number(std::string& s, std::int64_t v) {
    char text[24];
    char* end = text + sizeof text;
    char* at = end;
    const bool negative = v < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
        *--at = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *--at = '-';
    s.append(at, end);
}

// A byte inside a literal string: the delimiters and the backslash are
// escaped, and a carriage return, which a reader would take for a line end.
void put_glyph(std::string& s, std::uint8_t b) {
    if (b == '(' || b == ')' || b == '\\') {
        s += '\\';
        s += static_cast<char>(b);
    } else if (b == '\r') {
        s += "\\r";
    } else {
        s += static_cast<char>(b);
    }
}

// Where the text of a page stands: the start of its last run.
struct Pen {
    std::int64_t x = 0, y = 0;
};

void move_to(std::string& s, Pen& pen, std::int64_t x, std::int64_t y) {
    put_number(s, x - pen.x);
    s += ' ';
    put_number(s, y - pen.y);
    s += " Td";
    pen = {x, y};
}

// Shows one row of glyphs of a line whose first column stands at (x, y):
// `glyph(column)` gives each column's byte. Long blank stretches are
// passed over, long runs cut, by placing the next run.
template <class Glyph>
void show_row(std::string& s, Pen& pen, std::int64_t x, std::int64_t y, const std::uint16_t* columns,
              std::uint32_t count, std::int32_t step, Glyph glyph, GlyphsUsed& used) {
    std::uint32_t i = 0;
    while (i < count) {
        while (i < count && glyph(columns[i]) == 0) ++i;  // the blanks before a run
        if (i == count) break;
        move_to(s, pen, x + std::int64_t{i} * step, y);
        s += '(';
        std::uint32_t shown = 0;
        while (i < count && shown < run_columns) {
            std::uint32_t blank = 0;
            while (i + blank < count && glyph(columns[i + blank]) == 0) ++blank;
            if (blank >= gap_columns || i + blank == count) {
                i += blank;
                break;
            }
            for (std::uint32_t k = 0; k <= blank && i < count; ++k, ++i, ++shown) {
                const std::uint8_t b = glyph(columns[i]);
                used[b] = true;
                put_glyph(s, b);
            }
        }
        s += ")Tj\n";
    }
}

}  // namespace

void vector_page(const PinLines& sheet, const std::string& height_pt, std::string& content,
                 GlyphsUsed& used) {
    content.clear();
    // User space in the sheet's exact units, y down from the top edge.
    content += "q .05 0 0 -.3333333333 0 " + height_pt + " cm BT " + pin_font_name + " 1 Tf\n";
    static_assert(x_units_per_inch == 1440 && y_units_per_inch == 216, "the matrix above");
    Pen pen;
    std::int32_t step = 0;
    for (const PinLine& l : sheet.lines) {
        const std::uint16_t* const columns = sheet.columns.data() + l.first;
        if (l.step != step) {
            step = l.step;
            put_number(content, step);
            content += " Tc\n";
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
