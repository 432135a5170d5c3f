#include "preview/text_layer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "charset/cp437.h"
#include "preview/pdf_file.h"
#include "preview/units.h"

namespace tv::preview {

namespace {

// The longest record's first line, and the most letters a line holds.
constexpr std::size_t longest_head = 200;
constexpr std::size_t most_letters = 1 << 20;

[[noreturn]] void malformed(std::string_view why) {
    throw TextError("the text beside the stream is not in order: " + std::string(why));
}

// The next number of a record's first line, after one space.
template <typename T>
T number(std::string_view& head) {
    if (head.empty() || head[0] != ' ') malformed("a number is missing");
    head.remove_prefix(1);
    T v{};
    const auto [end, err] = std::from_chars(head.data(), head.data() + head.size(), v);
    if (err != std::errc{}) malformed("a number is not one");
    head.remove_prefix(static_cast<std::size_t>(end - head.data()));
    return v;
}

// Reads the record that begins at `at` in `text`; returns where the next
// begins, or `at` when this one is not whole yet.
std::size_t read_record(TextRecords& records, std::string_view text, std::size_t at) {
    const std::size_t eol = text.find('\n', at);
    if (eol == std::string_view::npos) {
        if (text.size() - at > longest_head) malformed("a record's first line is too long");
        return at;
    }
    std::string_view head = text.substr(at, eol - at);
    TextLine line;
    bool title = false;
    if (head.rfind("title", 0) == 0) {
        title = true;
        head.remove_prefix(5);
    } else if (head.rfind("line", 0) == 0) {
        head.remove_prefix(4);
        line.page = number<std::int32_t>(head);
        line.y = number<std::int64_t>(head);
        line.x = number<std::int32_t>(head);
        line.across = number<std::int32_t>(head);
        line.advance = number<std::int32_t>(head);
        if (line.advance < 1 || line.across < 1) malformed("a line's letters take no room");
    } else {
        malformed("a record of no known kind");
    }
    const auto n = number<std::size_t>(head);
    if (!head.empty()) malformed("a record's first line runs on");
    if (n > most_letters) malformed("a line is too long");
    if (text.size() < eol + 1 + n + 1) return at;
    if (text[eol + 1 + n] != '\n') malformed("a record does not end where it says");
    const std::string_view body = text.substr(eol + 1, n);
    if (title) {
        records.title = body;
        records.has_title = true;
    } else {
        line.letters = body;
        while (!line.letters.empty() && line.letters.back() == ' ') line.letters.pop_back();
        if (!line.letters.empty()) {
            // Kept in the order they lie down the sheets (a line comes
            // after those that begin no further down), so that a sheet's
            // lines are found without passing the lines of the sheets after
            // it; the program sends them in that order, so the place is
            // found at the end.
            auto at = records.lines.end();
            while (at != records.lines.begin() && std::prev(at)->y > line.y) --at;
            records.lines.insert(at, std::move(line));
        }
    }
    return eol + 1 + n + 1;
}

}  // namespace

void read_text_records(TextRecords& records, std::string_view bytes) {
    records.unread.append(bytes);
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = read_record(records, records.unread, at);
        if (next == at) break;
        at = next;
    }
    records.unread.erase(0, at);
}

std::int32_t place_text(TextRecords& records, std::int64_t sheet_top, std::int64_t sheet_height, double height_pt,
                        std::string& content, std::array<bool, 256>& used) {
    const std::int64_t sheet_end = sheet_top + sheet_height;
    std::int32_t page = 0;
    bool begun = false;
    // Where the last line began and at what size: a line of the same size
    // is placed from it (Td), so that the page's lines are placed alike and
    // cost next to nothing compressed.
    double unit_now = 0, tz_now = 0, x_now = 0, y_now = 0;
    // The lines that begin before this sheet's end: those that begin on it
    // or on the sheets before (and may reach onto it).
    const auto after = std::find_if(records.lines.begin(), records.lines.end(),
                                    [&](const TextLine& l) { return l.y >= sheet_end; });
    for (auto it = records.lines.begin(); it != after; ++it) {
        const TextLine& l = *it;
        const auto n = static_cast<std::int64_t>(l.letters.size());
        // The letters that begin on this sheet: first <= k < end.
        const auto letter_at = [&](std::int64_t y) {
            return std::clamp<std::int64_t>(y <= l.y ? 0 : (y - l.y + l.advance - 1) / l.advance, 0, n);
        };
        const std::int64_t first = letter_at(sheet_top), end = letter_at(sheet_end);
        if (first >= end) continue;
        if (!page) page = l.page;
        if (!begun) content += "BT 3 Tr " + std::string(letter_font_name) + " 1 Tf\n";
        begun = true;
        // Text space: a letter a unit wide and high, running down the
        // sheet, its top towards the sheet's right edge. The unit is the
        // letters' advance, or their height across the sheet when that is
        // less (the box then lies in the middle of the letters): viewers
        // take the size of letters, and the width of a blank in a line's
        // layout, from it. The horizontal scaling makes a letter as wide
        // as its advance.
        const double top = static_cast<double>(l.y + first * l.advance - sheet_top) / (job_units_per_inch / 72.0);
        const double across = l.across / (x_units_per_inch / 72.0);
        const double advance = l.advance / (job_units_per_inch / 72.0);
        const double unit = std::min(advance, across);
        const double tz = 100 * advance / unit;
        const double x = l.x / (x_units_per_inch / 72.0) + (across - unit) / 2, y = height_pt - top;
        if (tz != tz_now) content += pdf_number(tz) + " Tz ";
        if (unit == unit_now) {
            // Text space turns the sheet's x into its y and y into -x.
            content += pdf_number((y_now - y) / unit) + " " + pdf_number((x - x_now) / unit) + " Td(";
        } else {
            content += "0 " + pdf_number(-unit) + " " + pdf_number(unit) + " 0 " + pdf_number(x) + " " + pdf_number(y) +
                       " Tm(";
        }
        unit_now = unit, tz_now = tz, x_now = x, y_now = y;
        for (std::int64_t k = first; k < end; ++k) {
            const auto b = static_cast<std::uint8_t>(l.letters[static_cast<std::size_t>(k)]);
            used[b] = true;
            if (b == '(' || b == ')' || b == '\\') content += '\\';
            if (b == '\r' || b == '\n') content += b == '\r' ? "\\r" : "\\n";
            else content += static_cast<char>(b);
        }
        content += ")Tj\n";
    }
    if (begun) content += "ET\n";
    // A line whose last letter has begun by this sheet's end is done.
    const auto kept = std::remove_if(records.lines.begin(), after, [&](const TextLine& l) {
        return l.y + static_cast<std::int64_t>(l.letters.size() - 1) * l.advance < sheet_end;
    });
    records.lines.erase(kept, after);
    return page;
}

void write_letter_font(PdfFile& pdf, std::uint32_t font, const std::array<bool, 256>& used) {
    const std::string nothing = "1000 0 0 0 1000 1000 d1\n";
    const std::uint32_t glyph = pdf_stream(pdf, 0, "", nothing.data(), nothing.size());
    std::string map, block;
    int in_block = 0;
    const auto end_block = [&] {
        if (in_block) map += std::to_string(in_block) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        in_block = 0;
    };
    for (int b = 0; b < 256; ++b) {
        if (!used[static_cast<std::size_t>(b)]) continue;
        char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(b));
        if (u == 0) u = ' ';
        char entry[32];
        std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", b, static_cast<unsigned>(u));
        block += entry;
        if (++in_block == 100) end_block();
    }
    end_block();
    const std::uint32_t to_unicode = write_to_unicode(pdf, map);
    // The letters' height, which viewers give the boxes of words: a unit
    // above the baseline and next to nothing below it (a Descent of 0 is
    // taken for none given). poppler reads a Type 3 font's Ascent at twice
    // its value, mupdf takes the glyphs' own box: each is given what makes
    // the box the letter's.
    const std::uint32_t descriptor = pdf_object(pdf, 0,
                                                "<< /Type /FontDescriptor /FontName /TorVelLetters /Flags 33"
                                                " /FontBBox [ 0 0 1000 1000 ] /ItalicAngle 0 /Ascent 500 /Descent -1"
                                                " /CapHeight 1000 /StemV 0 >>");
    std::string widths = "[", differences = "[ 0";
    for (int b = 0; b < 256; ++b) {
        widths += b % 32 == 0 ? "\n1000" : " 1000";
        differences += b % 32 == 0 ? "\n/n" : " /n";
    }
    pdf_object(pdf, font,
               "<< /Type /Font /Subtype /Type3 /FontBBox [ 0 0 1000 1000 ] /FontMatrix [ .001 0 0 .001 0 0 ]"
               " /CharProcs << /n " +
                   std::to_string(glyph) + " 0 R >>\n/Encoding << /Type /Encoding /Differences " + differences +
                   " ] >>\n/FirstChar 0 /LastChar 255 /Widths " + widths + " ]\n/ToUnicode " +
                   std::to_string(to_unicode) + " 0 R /FontDescriptor " + std::to_string(descriptor) +
                   " 0 R /Resources << >> >>");
}

}  // namespace tv::preview
