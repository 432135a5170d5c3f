#include "printing/page_buffer.h"

#include <algorithm>

#include "base/program_error.h"
#include "printing/print_text.h"
#include "printing/printer_codes.h"

namespace tv {

PageBuffer page;
TextReader print_file_reader;

void empty_page_buffer() {
    page.lines.assign(page_buffer_slots, std::string());
    page.held_over.clear();
    page.has_held_over = false;
    page.ended_by_count = false;
    page.longest = 1;
}

namespace {

// The next line of the print file, as it stands in the file; a line longer
// than the reader takes fails with its number.
bool next_line(std::string& line) {
    try {
        return read_line(print_file_reader, line);
    } catch (const ProgramError& e) {
        if (e.code == 14) throw line_too_long(print_text_reading.line_number + 1);
        throw;
    }
}

}  // namespace

int read_page(int lines_per_page) {
    const std::size_t capacity = static_cast<std::size_t>(std::clamp(lines_per_page, 1, page_buffer_slots));
    page.lines.resize(page_buffer_slots);
    std::size_t slot = 0;  // next slot, 0-based
    page.longest = 1;
    if (page.has_held_over) {
        page.lines[0] = page.held_over.substr(1);
        page.longest = std::max<int>(page.longest, static_cast<int>(page.lines[0].size()));
        slot = 1;
        page.held_over.clear();
        page.has_held_over = false;
    }
    std::string line;
    while (slot < capacity && next_line(line)) {
        prepare_print_line(line);
        if (!line.empty() && line[0] == form_feed) {
            // A form feed right after a page that the line count filled
            // opens this page: that page has ended already, and an empty
            // sheet between them would only waste paper.
            if (slot == 0 && page.ended_by_count) {
                line.erase(0, 1);
                page.ended_by_count = false;
                // A lone form feed that ends the file opens nothing.
                if (line.empty() && at_end(print_file_reader)) break;
            } else {
                page.held_over = std::move(line);
                page.has_held_over = true;
                break;
            }
        }
        page.longest = std::max<int>(page.longest, static_cast<int>(line.size()));
        const bool ends_page = line.find(form_feed) != std::string::npos;
        page.lines[slot++] = std::move(line);
        if (ends_page) break;
    }
    page.ended_by_count = slot == capacity && !page.has_held_over;
    const int read = static_cast<int>(slot);
    for (; slot < page.lines.size(); ++slot) page.lines[slot].clear();
    return read;
}

bool print_file_done() {
    if (!at_end(print_file_reader)) return false;
    // A last line that begins with a form feed opens a page of its own when
    // it holds more than the form feed.
    return !page.has_held_over || page.held_over.size() <= 1;
}

}  // namespace tv
