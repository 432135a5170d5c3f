// The interpreter of either kind of printer over an arbitrary byte stream,
// fed in pieces: every
// dot must lie on its sheet, sheets must come in order, and the sheets the
// printer stamps as it goes, the lines it traces and the page drawn from
// those lines must show what its list of dots shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "preview/escp.h"
#include "preview/vector_page.h"

namespace {

std::string page_text;

// The dots a page's content stream shows, read back the way the page is
// written: "N Tc" sets the column spacing, "/R 1 Tf" and "/P 1 Tf" choose
// the raised pin font and the pin font, "DX DY Td" places a run relative to
// the one before, and each byte of the run's string is a
// column's glyph (bit 7 the top pin, pins a pitch of the kind's glyph units
// apart: 3 of 1/216 inch on a 9-pin printer's page, 6 of 1/1080 on a 24-pin
// one's). Every glyph shown must be one the page notes as used.
std::vector<std::pair<int, int>> shown_dots(std::string_view text, const tv::preview::GlyphsUsed& used,
                                            tv::preview::Pins kind) {
    const bool nine = kind == tv::preview::Pins::nine;
    const long long scale = nine ? tv::preview::units_per_job_unit : 1;  // sheet units a glyph unit
    const long long pitch = tv::preview::head_pitch(kind) / scale;
    std::vector<std::pair<int, int>> dots;
    long long x = 0, y = 0, step = 0;
    std::size_t at = text.find("Tf\n");
    fuzz::expect(at != std::string_view::npos, "a page without its font");
    at += 3;
    const auto number = [&] {
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ') ++end;
        const long long v = std::stoll(std::string(text.substr(at, end - at)));
        at = end + 1;
        return v;
    };
    long long raised = 0;  // how far the current font draws above its origin
    while (at < text.size() && text.compare(at, 5, "ET Q\n") != 0) {
        if (text[at] == '/') {
            raised = text.compare(at, 8, std::string(tv::preview::raised_font_name) + " 1 Tf\n") == 0
                         ? tv::preview::raised_by_of(kind)
                         : 0;
            fuzz::expect(raised || text.compare(at, 8, std::string(tv::preview::pin_font_name) + " 1 Tf\n") == 0,
                         "a page's font neither pin font");
            at += 8;
            continue;
        }
        const long long a = number();
        if (text.compare(at, 3, "Tc\n") == 0) {
            step = a;
            at += 3;
            continue;
        }
        const long long b = number();
        fuzz::expect(text.compare(at, 3, "Td(") == 0, "a page's run not placed by Td");
        x += a;
        y += b;
        at += 3;
        for (long long column = x;; column += step) {
            unsigned char g = static_cast<unsigned char>(text[at++]);
            if (g == ')') break;
            fuzz::expect(g != '\n' && g != '\r', "a line end written as it is in a run");
            if (g == '\\') {
                g = static_cast<unsigned char>(text[at++]);
                if (g == 'r') g = '\r';
                if (g == 'n') g = '\n';
            }
            fuzz::expect(used[(raised ? 256 : 0) + g], "a glyph shown but not noted as used");
            for (int k = 0; k < 8; ++k)
                if (g & (0x80u >> k))
                    dots.emplace_back(static_cast<int>(column), static_cast<int>((y - raised + k * pitch) * scale));
        }
        fuzz::expect(text.compare(at, 3, "Tj\n") == 0, "a page's run not shown by Tj");
        at += 3;
    }
    std::sort(dots.begin(), dots.end());
    dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
    return dots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Sheet sizes the renderer accepts: 1 to 16 inches across, 0 (11
    // inches) to 15 inches long, in quarter inches; the second byte's top
    // bit chooses the 24-pin printer.
    const double width = 1 + (data[0] % 61) / 4.0;
    const double height = (data[1] % 61) / 4.0;
    const tv::preview::Pins kind = data[1] & 0x80 ? tv::preview::Pins::twenty_four : tv::preview::Pins::nine;
    const int pitch = tv::preview::head_pitch(kind);
    data += 2;
    size -= 2;

    int expected_number = 1;
    std::int32_t sheet_width = 0;
    std::int64_t sheet_height = 0;
    std::vector<std::vector<tv::preview::Dot>> listed;
    tv::preview::Printer p = tv::preview::make_printer(
        width, height,
        [&](tv::preview::Sheet&& sheet) {
            fuzz::expect(sheet.number == expected_number++, "sheets out of order");
            for (const tv::preview::Dot& d : sheet.dots)
                fuzz::expect(d.x >= 0 && d.x < sheet_width && d.y >= 0 && d.y < sheet_height, "a dot off its sheet");
            listed.push_back(sheet.dots);
        },
        tv::preview::Strikes::listed, kind);
    sheet_width = p.sheet_width;
    sheet_height = p.sheet_height;
    std::size_t stamped_sheets = 0;
    tv::preview::Printer stamping = tv::preview::make_printer(
        width, height,
        [&](tv::preview::Sheet&& sheet) {
            fuzz::expect(stamped_sheets < listed.size(), "a stamped sheet the list does not have");
            if (listed[stamped_sheets].empty()) {
                ++stamped_sheets;
                fuzz::expect(tv::preview::is_blank(sheet.bitmap), "dots on a sheet the list has blank");
                return;
            }
            tv::preview::Bitmap drawn = tv::preview::make_bitmap(sheet_width, sheet_height);
            tv::preview::stamp_dots(drawn, listed[stamped_sheets++], kind);
            const tv::preview::Bitmap& b = sheet.bitmap;
            // Word by word; the bits past the width are no pixels.
            const int tail = drawn.width % 32;
            const std::uint32_t last_mask = tail ? (1u << tail) - 1 : ~0u;
            for (int y = 0; y < drawn.height; ++y)
                for (int w = 0; w < drawn.words_per_row; ++w) {
                    const std::size_t i = static_cast<std::size_t>(y) * drawn.words_per_row + w;
                    const std::uint32_t mask = w + 1 == drawn.words_per_row ? last_mask : ~0u;
                    const std::uint32_t got = b.words.empty() ? 0 : b.words[i];
                    fuzz::expect(((got ^ drawn.words[i]) & mask) == 0, "a stamped sheet differs from its listed dots");
                }
        },
        tv::preview::Strikes::stamped, kind);

    std::size_t traced_sheets = 0;
    tv::preview::Printer tracing = tv::preview::make_printer(
        width, height,
        [&](tv::preview::Sheet&& sheet) {
            fuzz::expect(traced_sheets < listed.size(), "a traced sheet the list does not have");
            std::vector<std::pair<int, int>> want, got;
            for (const tv::preview::Dot& d : listed[traced_sheets++]) want.emplace_back(d.x, d.y);
            const tv::preview::PinLines& s = sheet.lines;
            for (const tv::preview::PinLine& l : s.lines)
                for (std::uint32_t i = 0; i < l.count; ++i)
                    for (int k = 0; k < tv::preview::pin_count; ++k)
                        if (s.columns[l.first + i] & (0x100u >> k))
                            got.emplace_back(l.x + static_cast<int>(i) * l.step, l.y + k * pitch);
            for (auto* dots : {&want, &got}) {
                std::sort(dots->begin(), dots->end());
                dots->erase(std::unique(dots->begin(), dots->end()), dots->end());
            }
            fuzz::expect(want == got, "a sheet's traced lines differ from its listed dots");
            if (!tv::preview::is_blank(s)) {
                tv::preview::GlyphsUsed used{};
                fuzz::expect(shown_dots(tv::preview::vector_page(s, "792", page_text, used, kind), used, kind) == want,
                             "a sheet's page shows other dots than its listed ones");
            }
        },
        tv::preview::Strikes::traced, kind);

    // In pieces of 1 to 16 bytes, so commands are split across calls.
    std::size_t at = 0;
    while (at < size) {
        const std::size_t piece = 1 + (data[at] & 15u);
        const std::size_t n = piece < size - at ? piece : size - at;
        tv::preview::feed_printer(p, data + at, n);
        tv::preview::feed_printer(stamping, data + at, n);
        tv::preview::feed_printer(tracing, data + at, n);
        at += n;
    }
    const int sheets = tv::preview::finish_printer(p);
    fuzz::expect(sheets == expected_number - 1, "the sheet count differs from the sheets handed on");
    fuzz::expect(tv::preview::finish_printer(stamping) == sheets, "stamped and listed sheets differ in number");
    fuzz::expect(tv::preview::finish_printer(tracing) == sheets, "traced and listed sheets differ in number");
    return 0;
}
