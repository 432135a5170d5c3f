#include "printing/page_text.h"

#include <algorithm>
#include <cstdint>

#include "base/settings.h"
#include "platform/printer_port.h"
#include "printing/page_composition.h"
#include "printing/printing_state.h"

namespace tv {

namespace {

// Graphics columns (ESC L, 120 to the inch) in 1/1440 inch.
constexpr std::int32_t column_width = 12;
// The letters are struck by the pins below the top one: their dots begin
// a pin's pitch (3/216 inch) below the head's place.
constexpr std::int32_t first_pin = 3;

std::string record(const std::string& head, const std::string& body) {
    return head + " " + std::to_string(body.size()) + "\n" + body + "\n";
}

}  // namespace

void send_job_title(const std::string& print_file) {
    printing_state.sheets_before_job = printing_state.sheets_fed;
    send_printer_text(record("title", print_file));
}

void send_page_text(const std::vector<std::string>& lines, int filled, int page_number) {
    const PrintingState& ps = printing_state;
    const JobGeometry& job = ps.job;
    const std::int64_t sheet = job.paper_height > 0 ? job.paper_height : 2376;
    const std::int64_t y = (ps.sheets_fed - ps.sheets_before_job) * sheet + ps.paper_position + first_pin;
    int advance = 0;
    for (int p = 1; p <= job.passes; ++p) advance += pass_feed(p);
    if (advance < 1) return;  // letters struck over each other are no line to read
    const int blank = std::max(job.blank_columns, 0);
    const int pitch = job.letter_height + job.line_spacing;
    const int slots = std::min({job.lines, filled, static_cast<int>(lines.size())});
    // The page's lines go as one piece: a write for each would cost more
    // than the lines.
    std::string records;
    for (int s = 1; s <= slots; ++s) {
        std::string letters = lines[static_cast<std::size_t>(s - 1)];
        if (letters.find_first_not_of(' ') == std::string::npos) continue;
        if (settings.strip_high_bit)
            for (char& c : letters) c = static_cast<char>(static_cast<std::uint8_t>(c) & 0x7F);
        const std::int64_t x = std::int64_t{blank + (job.lines - s) * pitch} * column_width;
        records += record("line " + std::to_string(page_number) + " " + std::to_string(y) + " " + std::to_string(x) +
                              " " + std::to_string(job.letter_height * column_width) + " " + std::to_string(advance),
                          letters);
    }
    if (!records.empty()) send_printer_text(records);
}

}  // namespace tv
