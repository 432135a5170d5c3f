#include "preview/escp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "preview/escp_commands.h"

namespace tv::preview {

namespace {

constexpr std::int32_t character_width = x_units_per_inch / 10;  // 10 per inch
constexpr std::int32_t tab_width = 8 * character_width;
constexpr std::int32_t head_limit = 1 << 30;  // keeps head arithmetic in range
constexpr int most_tabs = 32;

bool nine(const Printer& p) { return p.kind == Pins::nine; }

// Distances in the kind's own units, in 1/1080 inch: the paper's step
// (ESC 3, ESC J, ESC j) and ESC A's.
std::int64_t paper_step(const Printer& p) { return nine(p) ? y_units_per_inch / 216 : y_units_per_inch / 180; }
std::int64_t a_step(const Printer& p) { return nine(p) ? y_units_per_inch / 72 : y_units_per_inch / 60; }
// The ESC ( U unit along the paper and across it; 1/360 inch and `across`
// (1/1440 inch) while none is set.
std::int64_t unit_down(const Printer& p) { return p.unit ? p.unit * y_units_per_inch / 3600 : y_units_per_inch / 360; }
std::int64_t unit_across(const Printer& p, std::int64_t across) {
    return p.unit ? p.unit * x_units_per_inch / 3600 : across;
}

// 24-pin: an 8-dot column's byte on the head's 24 pins, every third one.
constexpr std::array<std::uint32_t, 256> every_third_pin = [] {
    std::array<std::uint32_t, 256> a{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            if (b & (0x80 >> k)) a[b] |= 1u << (fine_pin_count - 1 - 3 * k);
    return a;
}();

void move_head(Printer& p, std::int64_t to) {
    p.head = static_cast<std::int32_t>(std::clamp<std::int64_t>(to, 0, head_limit));
}

// Notes, once, a command the kind lacks.
void lacks(Printer& p, std::string command) {
    if (std::find(p.noted.begin(), p.noted.end(), command) != p.noted.end()) return;
    p.noted.push_back(command);
    p.notes.push_back(command + " is no command of a " + (nine(p) ? "9" : "24") + "-pin printer; passed over");
}

// The rows of the next sheet's top that the lowest pins can reach.
int next_top_rows(Pins kind) {
    return to_pixels_y((head_pins(kind) - 1) * head_pitch(kind) - 1) + dot_shape(kind).pixels;
}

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

void list_dots(Printer& p, std::uint32_t pins) {
    const int n = head_pins(p.kind), pitch = head_pitch(p.kind);
    for (int k = 0; k < n; ++k) {
        if (!(pins >> (n - 1 - k) & 1u)) continue;
        const std::int64_t y = p.paper + std::int64_t{k} * pitch;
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

// Notes one row of a graphics line, its top pin `y` down the paper, on the
// sheet that holds that pin and, with the pins that reach past its end, on
// the next sheet.
void trace_row(Printer& p, const std::vector<std::uint16_t>& line, std::int64_t y) {
    if (line.empty()) return;
    const int pitch = head_pitch(p.kind);
    const std::int64_t index = y / p.sheet_height;
    const auto top = static_cast<std::int32_t>(y - index * p.sheet_height);
    const std::int64_t room = p.sheet_height - top;  // rows left on the sheet
    const int on_sheet = static_cast<int>(std::min<std::int64_t>(pin_count, (room + pitch - 1) / pitch));
    const unsigned all = (1u << pin_count) - 1;
    const unsigned upper = all & ~((1u << (pin_count - on_sheet)) - 1);  // the pins on this sheet
    add_pin_line(sheet_lines(p, index), p.line_x, top, p.column_step, line.data(), line.size(), upper, p.nine_pin);
    if (upper != all)
        add_pin_line(sheet_lines(p, index + 1), p.line_x, static_cast<std::int32_t>(top - p.sheet_height),
                     p.column_step, line.data(), line.size(), all & ~upper, p.nine_pin);
}

// Traced: notes the graphics line read so far, a row at a time.
void trace_line(Printer& p) {
    trace_row(p, p.line, p.paper);
    p.line.clear();
    for (int r = 0; r < 2; ++r) {
        trace_row(p, p.lower_lines[r], p.paper + std::int64_t{r + 1} * 8 * fine_pin_pitch);
        p.lower_lines[r].clear();
    }
}

// Traced: keeps one column: the 9-pin printer's nine pins, bit 8 the top
// one, or the 24-pin printer's 24, a row of eight pins a byte.
void keep_column(Printer& p, std::uint32_t pins) {
    if (nine(p)) {
        p.line.push_back(static_cast<std::uint16_t>(pins));
        return;
    }
    p.line.push_back(static_cast<std::uint16_t>(pins >> 16 << 1));
    p.lower_lines[0].push_back(static_cast<std::uint16_t>((pins >> 8 & 0xFF) << 1));
    p.lower_lines[1].push_back(static_cast<std::uint16_t>((pins & 0xFF) << 1));
}

// Strikes one column: its top pin the highest bit of the head's. Dots past
// the sheet's end land on the next sheet at the wrapped place.
void strike(Printer& p, std::uint32_t pins) {
    if (p.head >= p.sheet_width) return;
    if (p.strikes == Strikes::listed) return list_dots(p, pins);
    const int px = to_pixels_x(p.head);
    const std::int64_t top = p.paper % p.sheet_height;  // the paper is at the sheet under the head
    const int n = head_pins(p.kind), pitch = head_pitch(p.kind);
    if (nine(p) && top + (pin_count - 1) * pin_pitch < p.sheet_height)
        return stamp_pins(p.sheet, px, to_pixels_y(top), pins);
    for (int k = 0; k < n; ++k) {
        if (!(pins >> (n - 1 - k) & 1u)) continue;
        const std::int64_t y = top + std::int64_t{k} * pitch;
        if (y < p.sheet_height) stamp_dot(p.sheet, px, to_pixels_y(y), p.kind);
        else stamp_dot(p.next_top, px, to_pixels_y(y - p.sheet_height), p.kind);
    }
}

void begin_data(Printer& p, ParseMode mode, std::int64_t bytes) {
    p.remaining = bytes;
    p.mode = bytes > 0 ? mode : ParseMode::text;
}

void begin_graphics(Printer& p, unsigned columns, std::int32_t step, int column_bytes, bool spaced = false) {
    p.column_step = step;
    p.line.clear();
    for (auto& l : p.lower_lines) l.clear();
    p.line_x = p.head;
    p.nine_pin = column_bytes == 2;
    p.column_bytes = column_bytes;
    p.spaced = spaced;
    p.fired = 0;
    p.have_bytes = 0;
    begin_data(p, ParseMode::graphics, std::int64_t{columns} * column_bytes);
}

unsigned u16(std::uint8_t low, std::uint8_t high) { return low + 256u * high; }

// The top of the page (form) the paper is on.
std::int64_t page_top(const Printer& p) {
    std::int64_t into = (p.paper - p.form_top) % p.form_length;
    if (into < 0) into += p.form_length;
    return p.paper - into;
}

// Sets the form length from here.
void set_form_length(Printer& p, std::int64_t length) {
    if (length <= 0) return;
    p.form_length = length;
    p.form_top = p.paper;
}

// ESC ( c with its first parameter bytes in p.operand (24-pin).
void run_parenthesised(Printer& p) {
    const std::uint8_t* op = p.operand;
    const auto value = [&] { return static_cast<std::int64_t>(u16(op[0], op[1])); };
    switch (p.command) {
        case 'U':  // the unit, m/3600 inch
            if (op[0] % 10 == 0 && op[0] >= 10 && op[0] <= 60) p.unit = op[0];
            else lacks(p, "ESC ( U " + std::to_string(op[0]));
            break;
        case 'V': {  // to a place below the top of the page; none past its end
            const std::int64_t to = value() * unit_down(p);
            if (to < p.form_length) advance(p, page_top(p) + to - p.paper);
            break;
        }
        case 'v': advance(p, static_cast<std::int16_t>(value()) * unit_down(p)); break;
        case 'C': set_form_length(p, value() * unit_down(p)); break;
        default: break;
    }
}

// ESC ( c nL nH: the counted bytes follow.
void begin_parenthesised(Printer& p, std::uint8_t c, unsigned count) {
    if (nine(p)) {
        lacks(p, "ESC (");
        return begin_data(p, ParseMode::skip, count);
    }
    const unsigned wanted = c == 'U' ? 1 : c == 'V' || c == 'v' || c == 'C' ? 2 : 0;
    if (wanted == 0 || count < wanted) {  // moves nothing, or not one of these
        if (wanted) lacks(p, std::string("ESC ( ") + static_cast<char>(c) + " of " + std::to_string(count) + " bytes");
        return begin_data(p, ParseMode::skip, count);
    }
    p.command = c;
    p.operands_have = 0;
    p.operands_need = static_cast<int>(wanted);
    begin_data(p, ParseMode::parameters, count);
}

// Runs the command once all its operands are in.
void run_command(Printer& p) {
    const std::uint8_t* op = p.operand;
    p.mode = ParseMode::text;
    switch (p.command) {
        case '@':
            p.line_spacing = y_units_per_inch / 6;
            p.head = 0;
            p.form_length = p.sheet_height;
            p.form_top = p.paper;
            p.unit = 0;
            p.letter_quality = false;
            p.tabs_set = false;
            p.tabs.clear();
            break;
        case '2': p.line_spacing = y_units_per_inch / 6; break;
        case '0': p.line_spacing = y_units_per_inch / 8; break;
        case '1':
            if (nine(p)) p.line_spacing = 7 * y_units_per_inch / 72;
            else lacks(p, "ESC 1");
            break;
        case '3': p.line_spacing = static_cast<std::int32_t>(op[0] * paper_step(p)); break;
        case 'A': p.line_spacing = static_cast<std::int32_t>(op[0] * a_step(p)); break;
        case '+':
            if (nine(p)) lacks(p, "ESC +");
            else p.line_spacing = op[0] * y_units_per_inch / 360;
            break;
        case 'J': advance(p, op[0] * paper_step(p)); break;
        case 'j':
            if (nine(p)) advance(p, -op[0] * paper_step(p));
            else lacks(p, "ESC j");
            break;
        case 'C':
            set_form_length(p, op[0] ? std::int64_t{op[0]} * p.line_spacing : std::int64_t{op[1]} * y_units_per_inch);
            break;
        case 'x': p.letter_quality = op[0] & 1; break;
        case '$':
            move_head(p, std::int64_t{u16(op[0], op[1])} * (nine(p) ? x_units_per_inch / 60 : unit_across(p, 24)));
            break;
        case '\\': {
            const auto steps = static_cast<std::int16_t>(u16(op[0], op[1]));
            const std::int64_t step =
                nine(p) ? x_units_per_inch / 120 : unit_across(p, x_units_per_inch / (p.letter_quality ? 180 : 120));
            move_head(p, p.head + std::int64_t{steps} * step);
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
        case 'K': begin_graphics(p, u16(op[0], op[1]), x_units_per_inch / 60, 1); break;
        case 'L':
        case 'Y': begin_graphics(p, u16(op[0], op[1]), x_units_per_inch / 120, 1); break;
        case 'Z': begin_graphics(p, u16(op[0], op[1]), x_units_per_inch / 240, 1); break;
        case '*': {
            const BitImageMode m = bit_image_mode(p.kind, op[0]);
            const unsigned columns = u16(op[1], op[2]);
            if (m.density > 0) {
                begin_graphics(p, columns, x_units_per_inch / m.density, m.bytes_per_column, m.spaced);
            } else {  // a mode this printer lacks: its data is passed over
                lacks(p, "ESC * " + std::to_string(op[0]));
                begin_data(p, ParseMode::skip, std::int64_t{columns} * m.bytes_per_column);
            }
            break;
        }
        case '^': {
            const unsigned columns = u16(op[1], op[2]);
            if (nine(p) && op[0] <= 1) {
                begin_graphics(p, columns, x_units_per_inch / (op[0] ? 120 : 60), 2);
            } else {
                if (!nine(p)) lacks(p, "ESC ^");
                begin_data(p, ParseMode::skip, 2 * std::int64_t{columns});
            }
            break;
        }
        case '&':  // user-defined characters n to m, 12 bytes each
            if (op[2] >= op[1]) begin_data(p, ParseMode::skip, 12 * (op[2] - op[1] + 1));
            break;
        case '(': begin_parenthesised(p, op[0], u16(op[1], op[2])); break;
        case 'D':
            p.tabs_set = true;
            p.tabs.clear();
            p.mode = ParseMode::tab_stops;
            break;
        case 'B':
        case 'b': p.mode = ParseMode::until_nul; break;
        default: break;  // accepted, no effect on where dots land
    }
}

// A tab stop of ESC D, in characters: each beyond the one before, at
// most 32; others are passed over.
void tab_stop(Printer& p, std::uint8_t b) {
    if (b == 0) {
        p.mode = ParseMode::text;
        return;
    }
    const std::int32_t at = b * character_width;
    if (p.tabs.size() < most_tabs && (p.tabs.empty() || at > p.tabs.back())) p.tabs.push_back(at);
}

void tab(Printer& p) {
    if (!p.tabs_set) return move_head(p, (std::int64_t{p.head} / tab_width + 1) * tab_width);
    // To the next stop; none beyond the head: it stays.
    const auto next = std::upper_bound(p.tabs.begin(), p.tabs.end(), p.head);
    if (next != p.tabs.end()) p.head = *next;
}

void text_byte(Printer& p, std::uint8_t b) {
    switch (b) {
        case 8: move_head(p, std::int64_t{p.head} - character_width); break;
        case 9: tab(p); break;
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

// ESC ( c: one of its counted bytes; the first are its parameters.
void parameter_byte(Printer& p, std::uint8_t b) {
    --p.remaining;
    if (p.operands_have < p.operands_need) {
        p.operand[p.operands_have++] = b;
        if (p.operands_have == p.operands_need) run_parenthesised(p);
    }
    if (p.remaining == 0) p.mode = ParseMode::text;
    else if (p.operands_have == p.operands_need) p.mode = ParseMode::skip;
}

// The pixel rows of the head's pins with the paper at `top` on the sheet.
void place_pin_rows(Printer& p, std::int64_t top) {
    const int n = head_pins(p.kind), pitch = head_pitch(p.kind);
    for (int k = 0; k < n; ++k) p.pin_rows[k] = to_pixels_y(top + std::int64_t{k} * pitch);
}

// The pins of the column whose bytes have all come, the top pin the head's
// highest; 24-pin: an 8-dot column fires every third pin.
std::uint32_t column_pins(const Printer& p, std::uint8_t last) {
    if (nine(p)) {
        if (p.column_bytes == 2) return (unsigned{p.first_byte} << 1) | (last >> 7);
        return unsigned{last} << 1;
    }
    if (p.column_bytes == 3) return std::uint32_t{p.first_byte} << 16 | std::uint32_t{p.second_byte} << 8 | last;
    return every_third_pin[last];
}

// Takes graphics data from data[i..n); returns the new i.
std::size_t graphics_bytes(Printer& p, const std::uint8_t* data, std::size_t i, std::size_t n) {
    // The paper stays put while the data lasts: where the pins fall on the
    // sheet is worked out once, and when every dot of a column falls on it
    // the columns are gathered and stamped together at the end.
    const std::int64_t top = p.paper % p.sheet_height;
    const int last_pin = head_pins(p.kind) - 1;
    const bool traced = p.strikes == Strikes::traced;
    bool on_sheet = false;
    if (p.strikes == Strikes::stamped && top + std::int64_t{last_pin} * head_pitch(p.kind) < p.sheet_height) {
        place_pin_rows(p, top);
        on_sheet = p.pin_rows[last_pin] + dot_shape(p.kind).pixels <= p.sheet.height;
    }
    if (traced && nine(p) && p.column_bytes == 1) {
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
        if (++p.have_bytes < p.column_bytes) {
            (p.have_bytes == 1 ? p.first_byte : p.second_byte) = b;
            continue;
        }
        p.have_bytes = 0;
        std::uint32_t pins = column_pins(p, b);
        if (p.spaced) {
            pins &= ~p.fired;
            p.fired = pins;
        }
        if (traced) {
            // Every column, blank or not, until the sheet's right edge.
            if (p.head < p.sheet_width) keep_column(p, pins);
        } else if (pins && !on_sheet) {
            strike(p, pins);
        } else if (pins && p.head < p.sheet_width) {
            const int px = to_pixels_x(p.head);
            if (px < p.sheet.width) gather_pins(p.pass, px, pins);
        }
        move_head(p, std::int64_t{p.head} + p.column_step);
    }
    if (on_sheet) stamp_gathered(p.sheet, p.pass, p.pin_rows);
    if (p.remaining == 0) {
        p.mode = ParseMode::text;
        if (traced) trace_line(p);
    }
    return i;
}

}  // namespace

Printer make_printer(double width_in, double height_in, SheetSink sink, Strikes strikes, Pins kind) {
    Printer p;
    p.sink = std::move(sink);
    p.strikes = strikes;
    p.kind = kind;
    const auto within = [](double v) { return std::clamp(v, smallest_side_in, largest_side_in); };
    p.sheet_width = static_cast<std::int32_t>(std::lround(within(width_in) * x_units_per_inch));
    // The sheet's length in whole steps of the program's jobs, as they are
    // laid out on it.
    p.sheet_height = std::llround(within(height_in > 0 ? height_in : 11.0) * job_units_per_inch) * units_per_job_unit;
    p.form_length = p.sheet_height;
    if (strikes == Strikes::stamped) {
        p.sheet = bitmap_shape(p.sheet_width, p.sheet_height);
        p.next_top = strip_like(p.sheet, next_top_rows(kind));
        p.pass = pin_columns_like(p.sheet, kind);
    }
    return p;
}

std::vector<std::string> take_notes(Printer& p) { return std::exchange(p.notes, {}); }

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
            case ParseMode::tab_stops: tab_stop(p, data[i++]); break;
            case ParseMode::parameters: parameter_byte(p, data[i++]); break;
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
