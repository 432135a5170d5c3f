#include "printing/page_buffer.h"

#include <algorithm>

#include "printing/print_text.h"
#include "platform/program_error.h"
#include "printing/printer_codes.h"
#include "printing/printing_state.h"

namespace tv {

void empty_page_buffer() {
    printing_state.page_buffer.lines.assign(page_buffer_slots, std::string());
    printing_state.page_buffer.held_over.clear();
    printing_state.page_buffer.has_held_over = false;
    printing_state.page_buffer.ended_by_count = false;
    printing_state.page_buffer.longest = 1;
}

namespace {

// The next line of the print file, as it stands in the file; a line longer
// than the reader takes fails with its number.
bool next_line(std::string& line) {
    try {
        return read_line(printing_state.print_file_reader, line);
    } catch (const ProgramError& e) {
        if (e.code == 14) throw line_too_long(printing_state.text_reading.line_number + 1);
        throw;
    }
}

}  // namespace

int read_page(int lines_per_page) {
    const std::size_t capacity = static_cast<std::size_t>(std::clamp(lines_per_page, 1, page_buffer_slots));
    printing_state.page_buffer.lines.resize(page_buffer_slots);
    std::size_t slot = 0;  // next slot, 0-based
    printing_state.page_buffer.longest = 1;
    if (printing_state.page_buffer.has_held_over) {
        printing_state.page_buffer.lines[0] = printing_state.page_buffer.held_over.substr(1);
        printing_state.page_buffer.longest = std::max<int>(
            printing_state.page_buffer.longest, static_cast<int>(printing_state.page_buffer.lines[0].size()));
        slot = 1;
        printing_state.page_buffer.held_over.clear();
        printing_state.page_buffer.has_held_over = false;
    }
    std::string line;
    while (slot < capacity && next_line(line)) {
        prepare_print_line(line);
        if (!line.empty() && line[0] == form_feed) {
            // A form feed right after a page that the line count filled
            // opens this page: that page has ended already, and an empty
            // sheet between them would only waste paper.
            if (slot == 0 && printing_state.page_buffer.ended_by_count) {
                line.erase(0, 1);
                printing_state.page_buffer.ended_by_count = false;
                // A lone form feed that ends the file opens nothing.
                if (line.empty() && at_end(printing_state.print_file_reader)) break;
            } else {
                printing_state.page_buffer.held_over = std::move(line);
                printing_state.page_buffer.has_held_over = true;
                break;
            }
        }
        printing_state.page_buffer.longest =
            std::max<int>(printing_state.page_buffer.longest, static_cast<int>(line.size()));
        const bool ends_page = line.find(form_feed) != std::string::npos;
        printing_state.page_buffer.lines[slot++] = std::move(line);
        if (ends_page) break;
    }
    printing_state.page_buffer.ended_by_count = slot == capacity && !printing_state.page_buffer.has_held_over;
    const int read = static_cast<int>(slot);
    for (; slot < printing_state.page_buffer.lines.size(); ++slot) printing_state.page_buffer.lines[slot].clear();
    return read;
}

bool print_file_done() {
    if (!at_end(printing_state.print_file_reader)) return false;
    // A last line that begins with a form feed opens a page of its own when
    // it holds more than the form feed.
    return !printing_state.page_buffer.has_held_over || printing_state.page_buffer.held_over.size() <= 1;
}

}  // namespace tv
