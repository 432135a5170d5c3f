// The page buffer: the up to 120 text lines of the page being printed, and
// the reading of the print file page by page.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace tv {

constexpr int page_buffer_slots = 120;

struct PageBuffer {
    std::vector<std::string> lines = std::vector<std::string>(page_buffer_slots);  // slot s is lines[s - 1]
    std::string held_over;                                                         // a line that began with a form feed
    bool has_held_over = false;
    bool ended_by_count = false;  // the last page was filled by the line count
    int longest = 1;              // longest line length, at least 1
};

// Empties every slot and the held-over line.
void empty_page_buffer();

// Reads the next page: at most `lines_per_page` lines; a line that begins
// with a form feed is held over to open the next page, a form feed inside
// a line ends the page after it. A form feed line right after a page that
// the line count filled opens the next page itself. Returns the number of
// slots filled. Each line is read as its letters (print_text.h).
int read_page(int lines_per_page);

// True when nothing more is to be printed: the file is at its end and no
// held-over line has text of its own to open a page.
bool print_file_done();

}  // namespace tv
