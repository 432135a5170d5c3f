#include "preview/escp.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "preview/escp_commands.h"

namespace tv::preview {

namespace {

constexpr std::int32_t character_width = x_units_per_inch / 10;  // 10 per inch
constexpr std::int32_t tab_width = 8 * character_width;
constexpr std::int32_t head_limit = 1 << 30;  // keeps head arithmetic in range

void move_head(Printer& p, std::int64_t to) {
    p.head = static_cast<std::int32_t>(std::clamp<std::int64_t>(to, 0, head_limit));
}

// The rows of the next sheet's top that the lowest pins can reach.
int next_top_rows() { return to_pixels_y((pin_count - 1) * pin_pitch - 1) + dot_pixels; }

// Hands on, in order, every open sheet numbered below `number`.
void hand_on_before(Printer& p, std::int64_t number) {
    while (p.first_open < number) {
        Sheet sheet;
        sheet.number = static_cast<int>(p.first_open);
        if (p.strikes == Strikes::listed) {
            if (!p.open.empty()) {
                sheet.dots = std::move(p.open.front());
                p.open.pop_front();
            }
        } else if (p.strikes == Strikes::traced) {
            if (!p.traced.empty()) {
                sheet.lines = std::move(p.traced.front());
                p.traced.pop_front();
                p.traced_columns = sheet.lines.columns.size();
            }
        } else {
            std::swap(sheet.bitmap, p.sheet);
        }
        ++p.first_open;
        ++p.sheets_handed;
        p.sink(std::move(sheet));
        if (p.strikes == Strikes::stamped) {
            // The sink's bitmap takes the next sheet, which begins with
            // what the lowest pins struck past the end of this one.
            // The sink took `sheet` by reference: it holds what the sink left.
            std::swap(sheet.bitmap, p.sheet);
            if (p.sheet.width != p.next_top.width || p.sheet.words_per_row != p.next_top.words_per_row)
                p.sheet = bitmap_shape(p.sheet_width, p.sheet_height);
            clear_bitmap(p.sheet);
            overlay_top(p.sheet, p.next_top);
            clear_bitmap(p.next_top);
        }
    }
}

// Moves the paper; it cannot be pulled back above the top of the sheet
// under the head (earlier sheets have left the printer).
void advance(Printer& p, std::int64_t units) {
    const std::int64_t top = p.paper / p.sheet_height * p.sheet_height;
    p.paper = std::max(top, p.paper + units);
    hand_on_before(p, p.paper / p.sheet_height + 1);
}

// To the next top of form; at the top of form itself a whole form length,
// as the printer ejects a blank page then.
void form_feed(Printer& p) {
    std::int64_t into = (p.paper - p.form_top) % p.form_length;
    if (into < 0) into += p.form_length;
    advance(p, p.form_length - into);
}

std::vector<Dot>& sheet_dots(Printer& p, std::int64_t sheet_index) {
    const auto slot = static_cast<std::size_t>(sheet_index + 1 - p.first_open);
    while (p.open.size() <= slot) p.open.emplace_back();
    return p.open[slot];
}

void list_dots(Printer& p, unsigned pins) {
    for (int k = 0; k < pin_count; ++k) {
        if (!(pins & (0x100u >> k))) continue;
        const std::int64_t y = p.paper + k * pin_pitch;
        const std::int64_t index = y / p.sheet_height;
        sheet_dots(p, index).push_back({p.head, static_cast<std::int32_t>(y - index * p.sheet_height)});
    }
}

PinLines& sheet_lines(Printer& p, std::int64_t sheet_index) {
    const auto slot = static_cast<std::size_t>(sheet_index + 1 - p.first_open);
    while (p.traced.size() <= slot) {
        // Sized as the last sheet was: sheets of one printout are much alike.
        p.traced.emplace_back();
        p.traced.back().columns.reserve(p.traced_columns + p.traced_columns / 8);
    }
    return p.traced[slot];
}

// Traced: notes the graphics line read so far on the sheet under the head
// and, with the pins that reach past its end, on the next sheet.
void trace_line(Printer& p) {
    if (p.line.empty()) return;
    const std::int64_t index = p.paper / p.sheet_height;
    const auto top = static_cast<std::int32_t>(p.paper - index * p.sheet_height);
    const std::int64_t room = p.sheet_height - top;  // rows left on the sheet
    const int on_sheet = static_cast<int>(std::min<std::int64_t>(pin_count, (room + pin_pitch - 1) / pin_pitch));
    const unsigned all = (1u << pin_count) - 1;
    const unsigned upper = all & ~((1u << (pin_count - on_sheet)) - 1);  // the pins on this sheet
    add_pin_line(sheet_lines(p, index), p.line_x, top, p.column_step, p.line.data(), p.line.size(), upper, p.nine_pin);
    if (upper != all)
        add_pin_line(sheet_lines(p, index + 1), p.line_x, static_cast<std::int32_t>(top - p.sheet_height),
                     p.column_step, p.line.data(), p.line.size(), all & ~upper, p.nine_pin);
    p.line.clear();
}

// Strikes one column: bit 8 of `pins` is the top pin, bit 0 pin 9. Dots
// past the sheet's end land on the next sheet at the wrapped place.
void strike(Printer& p, unsigned pins) {
    if (p.head >= p.sheet_width) return;
    if (p.strikes == Strikes::listed) return list_dots(p, pins);
    const int px = to_pixels_x(p.head);
    const std::int64_t top = p.paper % p.sheet_height;  // the paper is at the sheet under the head
    if (top + (pin_count - 1) * pin_pitch < p.sheet_height) return stamp_pins(p.sheet, px, to_pixels_y(top), pins);
    for (int k = 0; k < pin_count; ++k) {
        if (!(pins & (0x100u >> k))) continue;
        const std::int64_t y = top + k * pin_pitch;
        if (y < p.sheet_height) stamp_dot(p.sheet, px, to_pixels_y(y));
        else stamp_dot(p.next_top, px, to_pixels_y(y - p.sheet_height));
    }
}

void begin_data(Printer& p, ParseMode mode, std::int64_t bytes) {
    p.remaining = bytes;
    p.mode = bytes > 0 ? mode : ParseMode::text;
}

void begin_graphics(Printer& p, unsigned columns, std::int32_t step, bool nine_pin) {
    p.column_step = step;
    p.line.clear();
    p.line_x = p.head;
    p.nine_pin = nine_pin;
    p.have_first_byte = false;
    begin_data(p, ParseMode::graphics, std::int64_t{columns} * (nine_pin ? 2 : 1));
}

unsigned u16(std::uint8_t low, std::uint8_t high) { return low + 256u * high; }

// Runs the command once all its operands are in.
void run_command(Printer& p) {
    const std::uint8_t* op = p.operand;
    p.mode = ParseMode::text;
    switch (p.command) {
        case '@':
            p.line_spacing = 36;
            p.head = 0;
            p.form_length = p.sheet_height;
            p.form_top = p.paper;
            break;
        case '2': p.line_spacing = 36; break;
        case '0': p.line_spacing = 27; break;
        case '1': p.line_spacing = 21; break;
        case '3': p.line_spacing = op[0]; break;
        case 'A': p.line_spacing = 3 * op[0]; break;
        case 'J': advance(p, op[0]); break;
        case 'j': advance(p, -std::int64_t{op[0]}); break;
        case 'C': {
            const std::int64_t length =
                op[0] ? std::int64_t{op[0]} * p.line_spacing : std::int64_t{op[1]} * y_units_per_inch;
            if (length > 0) {
                p.form_length = length;
                p.form_top = p.paper;
            }
            break;
        }
        case '$': move_head(p, std::int64_t{u16(op[0], op[1])} * (x_units_per_inch / 60)); break;
        case '\\': {
            const auto steps = static_cast<std::int16_t>(u16(op[0], op[1]));
            move_head(p, p.head + std::int64_t{steps} * (x_units_per_inch / 120));
            break;
        }
        case 'f':  // skip: n spaces across (m even), or n lines down (m odd)
            if ((op[0] & 1) == 0) {
                move_head(p, p.head + std::int64_t{op[1]} * character_width);
            } else {
                p.head = 0;
                advance(p, std::int64_t{op[1]} * p.line_spacing);
            }
            break;
        case 'K': begin_graphics(p, u16(op[0], op[1]), x_units_per_inch / 60, false); break;
        case 'L':
        case 'Y': begin_graphics(p, u16(op[0], op[1]), x_units_per_inch / 120, false); break;
        case 'Z': begin_graphics(p, u16(op[0], op[1]), x_units_per_inch / 240, false); break;
        case '*': {
            const int dpi = bit_image_density(op[0]);
            if (dpi > 0) begin_graphics(p, u16(op[1], op[2]), x_units_per_inch / dpi, false);
            else  // a mode this printer lacks: its data is passed over
                begin_data(p, ParseMode::skip, u16(op[1], op[2]));
            break;
        }
        case '^': {
            const unsigned columns = u16(op[1], op[2]);
            if (op[0] <= 1) begin_graphics(p, columns, x_units_per_inch / (op[0] ? 120 : 60), true);
            else begin_data(p, ParseMode::skip, 2 * std::int64_t{columns});
            break;
        }
        case '&':  // user-defined characters n to m, 12 bytes each
            if (op[2] >= op[1]) begin_data(p, ParseMode::skip, 12 * (op[2] - op[1] + 1));
            break;
        case '(': begin_data(p, ParseMode::skip, u16(op[1], op[2])); break;
        case 'B':
        case 'D':
        case 'b': p.mode = ParseMode::until_nul; break;
        default: break;  // accepted, no effect on where dots land
    }
}

void text_byte(Printer& p, std::uint8_t b) {
    switch (b) {
        case 8: move_head(p, std::int64_t{p.head} - character_width); break;
        case 9: move_head(p, (std::int64_t{p.head} / tab_width + 1) * tab_width); break;
        case 10:
        case 11:  // no vertical tabs are set: a line feed
            p.head = 0;
            advance(p, p.line_spacing);
            break;
        case 12:
            p.head = 0;
            form_feed(p);
            break;
        case 13: p.head = 0; break;
        case 27: p.mode = ParseMode::escape; break;
        default:
            if (b >= 32 && b != 127) move_head(p, std::int64_t{p.head} + character_width);
            break;  // other control codes (CAN among them) leave no mark
    }
}

void escape_byte(Printer& p, std::uint8_t b) {
    p.command = b;
    p.operands_have = 0;
    p.operands_need = escape_operand_count(b);
    if (p.operands_need == 0) run_command(p);
    else p.mode = ParseMode::operands;
}

void operand_byte(Printer& p, std::uint8_t b) {
    p.operand[p.operands_have++] = b;
    // ESC C NUL n gives the form length in inches: one more operand.
    if (p.command == 'C' && p.operands_have == 1 && b == 0) p.operands_need = 2;
    if (p.operands_have == p.operands_need) run_command(p);
}

// Takes graphics data from data[i..n); returns the new i.
std::size_t graphics_bytes(Printer& p, const std::uint8_t* data, std::size_t i, std::size_t n) {
    // The paper stays put while the data lasts: where the pins fall on the
    // sheet is worked out once, and when every dot of a column falls on it
    // the columns are gathered and stamped together at the end.
    const std::int64_t top = p.paper % p.sheet_height;
    const int top_row = to_pixels_y(top);
    const bool traced = p.strikes == Strikes::traced;
    const bool on_sheet = p.strikes == Strikes::stamped && top + (pin_count - 1) * pin_pitch < p.sheet_height &&
                          top_row + pin_count * pin_pixels <= p.sheet.height;
    if (traced && !p.nine_pin) {
        // Every column, blank or not, up to the sheet's right edge; the
        // head moves on by all of them.
        const auto take =
            static_cast<std::size_t>(std::min<std::int64_t>(p.remaining, static_cast<std::int64_t>(n - i)));
        const std::int64_t room =
            p.head < p.sheet_width ? (p.sheet_width - p.head + p.column_step - 1) / p.column_step : 0;
        const auto kept = static_cast<std::size_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(take)));
        const std::size_t had = p.line.size();
        p.line.resize(had + kept);
        for (std::size_t k = 0; k < kept; ++k) p.line[had + k] = static_cast<std::uint16_t>(data[i + k] << 1);
        move_head(p, std::int64_t{p.head} + static_cast<std::int64_t>(take) * p.column_step);
        i += take;
        p.remaining -= static_cast<std::int64_t>(take);
    }
    while (i < n && p.remaining > 0) {
        const std::uint8_t b = data[i++];
        --p.remaining;
        unsigned pins;
        if (p.nine_pin) {
            if (!p.have_first_byte) {
                p.first_byte = b;
                p.have_first_byte = true;
                continue;
            }
            p.have_first_byte = false;
            pins = (unsigned{p.first_byte} << 1) | (b >> 7);
        } else {
            pins = unsigned{b} << 1;
        }
        if (traced) {
            // Every column, blank or not, until the sheet's right edge.
            if (p.head < p.sheet_width) p.line.push_back(static_cast<std::uint16_t>(pins));
        } else if (pins && !on_sheet) {
            strike(p, pins);
        } else if (pins && p.head < p.sheet_width) {
            const int px = to_pixels_x(p.head);
            if (px < p.sheet.width) gather_pins(p.pass, px, pins);
        }
        move_head(p, std::int64_t{p.head} + p.column_step);
    }
    if (on_sheet) stamp_gathered(p.sheet, p.pass, top_row);
    if (p.remaining == 0) {
        p.mode = ParseMode::text;
        if (traced) trace_line(p);
    }
    return i;
}

}  // namespace

Printer make_printer(double width_in, double height_in, SheetSink sink, Strikes strikes) {
    Printer p;
    p.sink = std::move(sink);
    p.strikes = strikes;
    const auto within = [](double v) { return std::clamp(v, smallest_side_in, largest_side_in); };
    p.sheet_width = static_cast<std::int32_t>(std::lround(within(width_in) * x_units_per_inch));
    p.sheet_height = std::llround(within(height_in > 0 ? height_in : 11.0) * y_units_per_inch);
    p.form_length = p.sheet_height;
    if (strikes == Strikes::stamped) {
        p.sheet = bitmap_shape(p.sheet_width, p.sheet_height);
        p.next_top = strip_like(p.sheet, next_top_rows());
        p.pass = pin_columns_like(p.sheet);
    }
    return p;
}

void feed_printer(Printer& p, const std::uint8_t* data, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        switch (p.mode) {
            case ParseMode::text: text_byte(p, data[i++]); break;
            case ParseMode::escape: escape_byte(p, data[i++]); break;
            case ParseMode::operands: operand_byte(p, data[i++]); break;
            case ParseMode::until_nul:
                if (data[i++] == 0) p.mode = ParseMode::text;
                break;
            case ParseMode::skip: {
                const auto take =
                    static_cast<std::size_t>(std::min<std::int64_t>(p.remaining, static_cast<std::int64_t>(n - i)));
                i += take;
                p.remaining -= static_cast<std::int64_t>(take);
                if (p.remaining == 0) p.mode = ParseMode::text;
                break;
            }
            case ParseMode::graphics: i = graphics_bytes(p, data, i, n); break;
        }
    }
}

int finish_printer(Printer& p) {
    if (p.strikes == Strikes::traced) trace_line(p);  // a line the stream cut short
    std::int64_t last = p.paper / p.sheet_height;     // the sheets the paper has left
    for (std::size_t slot = 0; slot < p.open.size(); ++slot)
        if (!p.open[slot].empty()) last = std::max(last, p.first_open + static_cast<std::int64_t>(slot));
    for (std::size_t slot = 0; slot < p.traced.size(); ++slot)
        if (!is_blank(p.traced[slot])) last = std::max(last, p.first_open + static_cast<std::int64_t>(slot));
    if (!is_blank(p.sheet)) last = std::max(last, p.first_open);
    if (!is_blank(p.next_top)) last = std::max(last, p.first_open + 1);
    hand_on_before(p, last + 1);
    return p.sheets_handed;
}

}  // namespace tv::preview
