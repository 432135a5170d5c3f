#include "printing/page_composition.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/numbers.h"
#include "base/settings.h"
#include "printing/font_file.h"
#include "printing/pin_heads.h"
#include "printing/printer_codes.h"
#include "printing/printer_sending.h"
#include "printing/printing_state.h"

namespace tv {

namespace {

constexpr int max_passes = 16;

constexpr std::size_t chunk = 16;
std::size_t padded_length() {
    return (static_cast<std::size_t>(printing_state.job.letter_height) + chunk - 1) / chunk * chunk;
}

std::string line_spacing_command(int n) { return std::string{esc, '3', static_cast<char>(n)}; }

bool twenty_four_pin() { return settings.printer_kind == Settings::PrinterKind::twenty_four_pin; }

// A 24-pin printer's paper moved to where the 9-pin paper stands once it
// has travelled `units` more (1/216 inch): the ESC J commands it takes,
// appended to `out`. Every move is reckoned from the paper's travel as a
// whole, never from the move before it, so nothing drifts.
void move_24_pin_paper(std::string& out, std::int64_t units) {
    PrintingState& ps = printing_state;
    ps.paper_travel += units;
    const std::int64_t place = nearest_180(ps.paper_travel);
    append_feed_180(out, place - ps.paper_travel_180);
    ps.paper_travel_180 = std::max(place, ps.paper_travel_180);
}

void build_passes(int code, std::vector<std::string>& passes) {
    read_letter(code, printing_state.letter_cache.dots);
    const int rows = printing_state.open_font.rows;
    const int cells = printing_state.open_font.cells;
    passes.assign(static_cast<std::size_t>(printing_state.job.passes), std::string());
    for (int p = 1; p <= printing_state.job.passes; ++p) {
        std::string& out = passes[static_cast<std::size_t>(p - 1)];
        out.reserve(static_cast<std::size_t>(printing_state.job.letter_height));
        const int first = 7 * (p - 1);
        for (int r = rows; r >= 1; --r) {
            int byte = 0;
            for (int j = 0; j < 7 && first + j < printing_state.job.letter_width; ++j) {
                const int column = (first + j) / printing_state.job.mag_width + 1;
                if (column <= cells &&
                    printing_state.letter_cache.dots[static_cast<std::size_t>((r - 1) * cells + column - 1)])
                    byte |= 1 << (6 - j);
            }
            out.append(static_cast<std::size_t>(printing_state.job.mag_height), static_cast<char>(byte));
        }
    }
}

// Feed steps of the paper positioning: 50, then 10, then 1 units. A
// 24-pin printer moves the whole way at once.
void feed_to(std::int32_t& x, std::int32_t target) {
    if (twenty_four_pin()) {
        const std::int32_t units = std::max(target - x, 0);
        x += units;
        std::string feed(1, '\r');
        move_24_pin_paper(feed, units);
        if (feed.size() > 1) send_to_printer(feed);
        return;
    }
    printing_state.paper_travel += std::max(target - x, 0);
    const std::string tail = "\r\n";
    while (x < target - 50) {
        send_to_printer(line_spacing_command(50) + tail);
        x += 50;
    }
    while (x < target - 10) {
        send_to_printer(line_spacing_command(10) + tail);
        x += 10;
    }
    while (x < target) {
        send_to_printer(line_spacing_command(1) + tail);
        x += 1;
    }
    send_to_printer(line_spacing_command(21));
}

}  // namespace

void compute_job_geometry() {
    const Settings& s = settings;
    JobGeometry& g = printing_state.job;
    g.paper_width = static_cast<int>(round_even(numeric_value(s.paper_width) * 120));
    g.paper_height = static_cast<int>(round_even(numeric_value(s.paper_height) * 216));
    g.letter_spacing = static_cast<int>(round_even(numeric_value(s.between_letters)));
    g.line_spacing = std::max(0, static_cast<int>(round_even(numeric_value(s.between_lines))));
    g.left_margin = static_cast<int>(round_even(numeric_value(s.left_margin) * 216));
    g.top_margin = static_cast<int>(round_even(numeric_value(s.top_margin) * 120));
    g.lines = static_cast<int>(round_even(numeric_value(s.lines_per_page)));
    g.mag_width = static_cast<int>(round_even(numeric_value(s.width_magnification)));
    g.mag_height = static_cast<int>(round_even(numeric_value(s.height_magnification)));
    g.letter_height = g.mag_height * printing_state.open_font.rows;
    g.letter_width = g.mag_width * printing_state.open_font.cells;
    g.text_columns = static_cast<int>(round_even(g.lines * (g.letter_height + numeric_value(s.between_lines))));
    g.blank_columns = g.paper_width - g.top_margin - g.text_columns;
    g.passes = std::min(g.letter_width / 7 + 1, max_passes);
}

const std::vector<std::string>& pass_strings(int code) {
    BuiltLetter& letter = printing_state.letter_cache.letters[static_cast<std::size_t>(code & 0xFF)];
    if (letter.passes.empty()) {
        build_passes(code & 0xFF, letter.passes);
        const std::size_t padded = padded_length();
        letter.padded.assign(letter.passes.size() * padded, '\0');
        letter.inked = 0;
        for (std::size_t p = 0; p < letter.passes.size(); ++p) {
            const std::string& pass = letter.passes[p];
            if (pass.find_first_not_of('\0') != std::string::npos) letter.inked |= 1u << p;
            std::copy(pass.begin(), pass.end(), letter.padded.begin() + static_cast<long>(p * padded));
        }
    }
    return letter.passes;
}

void empty_letter_cache() {
    for (BuiltLetter& letter : printing_state.letter_cache.letters) letter = BuiltLetter{};
}

bool letter_cache_empty() {
    return std::all_of(printing_state.letter_cache.letters.begin(), printing_state.letter_cache.letters.end(),
                       [](const BuiltLetter& letter) { return letter.passes.empty(); });
}

int pass_feed(int pass) {
    const int last = 3 * (printing_state.job.letter_width - 7 * (printing_state.job.passes - 1)) +
                     printing_state.job.letter_spacing - 1;
    if (pass < printing_state.job.passes) {
        // A last pass that covers no column (LW a multiple of 7) with no
        // letter spacing would have to feed backwards by 1; that unit is
        // taken from the pass before it instead, which moves the paper the
        // same distance in all.
        if (pass == printing_state.job.passes - 1 && last < 0) return 21 + last;
        return 21;
    }
    return std::max(last, 0);
}

bool print_position(const std::vector<std::string>& lines, int position, ProgressHook progress, PassHook after_pass) {
    // A negative blank width can only come from rounding; it is treated as
    // none so the count always matches the data.
    const int blank = std::max(printing_state.job.blank_columns, 0);
    const int data_length =
        blank + printing_state.job.lines * (printing_state.job.letter_height + printing_state.job.line_spacing);
    const bool double_strike = settings.double_strike == "Y";
    const std::size_t pitch =
        static_cast<std::size_t>(printing_state.job.letter_height + printing_state.job.line_spacing);
    const std::size_t padded = padded_length();
    // Kept between calls: a pass's line is written into it anew each time.
    static std::string graphics;
    // The character of every line slot at this position, last slot first,
    // its letter built.
    static std::vector<std::uint8_t> codes;
    codes.assign(static_cast<std::size_t>(printing_state.job.lines), ' ');
    const bool strip = settings.strip_high_bit;
    const int filled = std::min(printing_state.job.lines, static_cast<int>(lines.size()));
    for (int slot = 1; slot <= filled; ++slot) {
        const std::string& line = lines[static_cast<std::size_t>(slot - 1)];
        if (position > static_cast<int>(line.size())) continue;
        std::uint8_t code = static_cast<std::uint8_t>(line[static_cast<std::size_t>(position - 1)]);
        if (strip && code > 127) code = static_cast<std::uint8_t>(code - 128);
        codes[static_cast<std::size_t>(printing_state.job.lines - slot)] = code;
    }
    // Checked here first: a call per line slot would cost more than the
    // copying itself.
    for (const std::uint8_t code : codes)
        if (printing_state.letter_cache.letters[code].passes.empty()) pass_strings(code);
    const bool wide = twenty_four_pin();
    // The 24-pin form of a pass's graphics line, kept between calls too.
    static std::string wide_line;
    for (int p = 1; p <= printing_state.job.passes; ++p) {
        const int feed = pass_feed(p);
        if (!wide) send_to_printer(line_spacing_command(feed));

        // ESC L, the count, the blank columns and the line slots, all zero
        // until the letters are copied in; the slot pitch's spacing stays 0.
        // With room behind the last slot for the padding of its copy.
        graphics.assign(4 + static_cast<std::size_t>(data_length) + padded, '\0');
        graphics[0] = esc;
        graphics[1] = 'L';
        graphics[2] = static_cast<char>(data_length & 0xFF);
        graphics[3] = static_cast<char>((data_length >> 8) & 0xFF);
        char* out = graphics.data() + 4 + blank;
        bool any_dot = false;
        const std::uint32_t pass_bit = 1u << (p - 1);
        for (int slot = printing_state.job.lines; slot >= 1; --slot, out += pitch) {
            const std::uint8_t code = codes[static_cast<std::size_t>(printing_state.job.lines - slot)];
            if (progress) progress(slot, position, code);
            const BuiltLetter& letter = printing_state.letter_cache.letters[code];
            if (letter.inked & pass_bit) {
                // Whole chunks: the padding's zeros land on the spacing and
                // on slots further on, which are written after this one.
                const char* from = letter.padded.data() + static_cast<std::size_t>(p - 1) * padded;
                for (std::size_t k = 0; k < padded; k += chunk) std::memcpy(out + k, from + k, chunk);
                any_dot = true;
            }
        }
        graphics.resize(4 + static_cast<std::size_t>(data_length));
        if (wide) {
            // The same columns for 24 pins, then the paper moved on.
            wide_line.clear();
            if (any_dot)
                append_24_pin_line(wide_line, graphics.data() + 4, static_cast<std::size_t>(data_length),
                                   head_offset(printing_state.paper_travel, printing_state.paper_travel_180));
            wide_line += '\r';
            if (double_strike) send_to_printer(wide_line);
            move_24_pin_paper(wide_line, feed);
            send_to_printer(wide_line);
        } else {
            if (!any_dot) graphics.clear();
            graphics += '\r';
            if (double_strike) send_to_printer(graphics);
            graphics += '\n';
            send_to_printer(graphics);
            printing_state.paper_travel += feed;
        }
        printing_state.paper_position += feed;
        if (after_pass && !after_pass()) return false;
    }
    return true;
}

void advance_to_next_page() {
    if (printing_state.job.paper_height == 0) {
        send_to_printer(std::string(1, form_feed));
        printing_state.paper_position = 0;
        // The printer is at the top of a sheet of its own reckoning: the
        // travel starts again from there.
        printing_state.paper_travel = 0;
        printing_state.paper_travel_180 = 0;
        ++printing_state.sheets_fed;
        return;
    }
    ++printing_state.sheets_fed;
    while (printing_state.paper_position > printing_state.job.paper_height) {
        printing_state.paper_position -= printing_state.job.paper_height;
        ++printing_state.sheets_fed;
    }
    feed_to(printing_state.paper_position, printing_state.job.paper_height);
    printing_state.paper_position = 0;
}

void begin_paper_travel() {
    printing_state.paper_travel = printing_state.paper_position;
    printing_state.paper_travel_180 = nearest_180(printing_state.paper_position);
}

void move_to_left_margin() {
    const int sheet = printing_state.job.paper_height == 0 ? 2376 : printing_state.job.paper_height;
    std::int32_t x = sheet - printing_state.job.left_margin;
    while (x > sheet) x -= sheet;
    feed_to(x, sheet);
    printing_state.paper_position = printing_state.job.left_margin;
}

}  // namespace tv
