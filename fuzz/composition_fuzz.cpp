// Page composition with settings, a page of lines and a small font all
// drawn from the input: every character position of the page composed into
// the capture printer, and the stream checked to be well formed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/text.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/printer_port.h"
#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "printing/print_run.h"
#include "printing/printer_sending.h"
#include "printing/printing_state.h"

namespace {

// A font file of the given dimensions whose records' dots come from the
// input, bit by bit.
std::string font_from(FuzzedDataProvider& in, const tv::FontDims& d) {
    std::string bytes;
    for (const int v : {d.cap_height, d.cap_width, d.spacing, d.lower_height, d.descender}) {
        std::string field = std::to_string(v);
        field.resize(4, ' ');
        bytes += field;
    }
    const int h = tv::letter_rows(d), w = tv::letter_cells(d);
    bytes.resize(static_cast<std::size_t>(tv::record_length(d)), ' ');
    const int letters = in.ConsumeIntegralInRange(0, 94);
    const std::string pattern = in.ConsumeRandomLengthString(64);
    std::size_t bit = 0;
    for (int l = 0; l < letters; ++l) {
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c, ++bit) {
                const bool dot = !pattern.empty() &&
                                 (static_cast<unsigned char>(pattern[(bit / 8) % pattern.size()]) >> (bit % 8)) & 1;
                bytes += dot ? 'B' : ' ';
            }
            bytes += "\r\n";
        }
    }
    // A cut last record: its missing bytes read as no dot.
    bytes.resize(bytes.size() - std::min(bytes.size(), in.ConsumeIntegralInRange<std::size_t>(0, 8)));
    return bytes;
}

// Walks the stream: only the commands composition sends, each graphics
// line with exactly its count of bytes, then a carriage return.
void check_stream(const std::vector<std::uint8_t>& s, int data_length) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::uint8_t c = s[i];
        if (c == 13 || c == 10 || c == 12) {
            ++i;
            continue;
        }
        fuzz::expect(c == 27 && i + 2 < s.size(), "a byte outside any command");
        const std::uint8_t k = s[i + 1];
        if (k == '3') {
            i += 3;
            continue;
        }
        fuzz::expect(k == 'L' && i + 3 < s.size(), "an unexpected escape command");
        const int count = s[i + 2] + 256 * s[i + 3];
        fuzz::expect(count == data_length, "a graphics count that is not the line's length");
        i += 4 + static_cast<std::size_t>(count);
        fuzz::expect(i < s.size() && s[i] == 13, "graphics data not followed by a carriage return");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    fuzz::fresh_settings();
    FuzzedDataProvider in(data, size);
    tv::Settings& s = tv::settings;
    for (std::string* field : {&s.paper_width, &s.paper_height, &s.width_magnification, &s.height_magnification,
                               &s.left_margin, &s.top_margin, &s.between_letters, &s.between_lines, &s.lines_per_page})
        if (in.ConsumeBool()) tv::store_fixed(*field, in.ConsumeRandomLengthString(5));
    s.double_strike = in.ConsumeBool() ? "Y" : "N";
    s.strip_high_bit = in.ConsumeBool();

    tv::FontDims dims;
    dims.cap_height = in.ConsumeIntegralInRange(0, 22);
    dims.descender = in.ConsumeIntegralInRange(0, 22);
    dims.cap_width = in.ConsumeIntegralInRange(0, 22);
    dims.spacing = in.ConsumeIntegralInRange(0, 22);
    dims.lower_height = in.ConsumeIntegralInRange(0, 22);
    if (!tv::dims_usable(dims)) return 0;
    const std::string font = font_from(in, dims);

    std::vector<std::string> lines(in.ConsumeIntegralInRange(0, 12));
    for (std::string& line : lines) line = in.ConsumeRandomLengthString(40);

    tv::CapturePrinter& printer = tv::use_capture_printer();
    tv::empty_letter_cache();
    tv::printing_state.paper_position = 0;
    tv::use_letters(tv::binary_from_bytes(font), dims);
    tv::correct_settings({tv::printing_state.open_font.cells, tv::printing_state.open_font.rows,
                          tv::printing_state.open_font.dims.spacing});
    tv::compute_job_geometry();
    const tv::JobGeometry& g = tv::printing_state.job;
    const int data_length = std::max(g.blank_columns, 0) + g.lines * (g.letter_height + g.line_spacing);
    // The settings check before a job bounds every setting that could
    // make a graphics line longer than its 16-bit count, feed without end
    // (a negative paper height) or hold no page (lines per page below 1).
    if (data_length > 0xFFFF || g.paper_height < 0 || g.lines < 1) __builtin_trap();

    tv::printer_begin_job();
    tv::move_to_left_margin();
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    for (std::size_t i = 1; i <= longest; ++i) tv::print_position(lines, static_cast<int>(i), nullptr, nullptr);
    tv::advance_to_next_page();
    tv::flush_printer();
    tv::close_font();

    check_stream(printer.bytes, data_length);
    return 0;
}
