// The two heads a stream is written for. A page is composed once, in the
// 9-pin printer's units: columns of 8 pins 1/72 inch apart (the top one
// never struck), 120 to the inch across, the paper moved in 1/216 inch.
// A 24-pin printer (ESC/P and ESC/P2) strikes the same dots with pins
// 1/180 inch apart: each 1/72-inch row of a column becomes the 2 or 3 pins
// whose places lie within it (3 and 2 in turn, so 8 rows are 20 pins),
// sent as a 24-dot image of the same 120 columns to the inch (ESC * 33,
// 3 bytes a column), and the paper is moved with ESC J in 1/180 inch to
// the place nearest the 9-pin paper's, reckoned from where the paper
// started, so that no rounding adds up over a page or a job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

// The 24-pin paper's place for the 9-pin paper's `travel` (1/216 inch):
// the nearest 1/180 inch, a half rounded up.
std::int64_t nearest_180(std::int64_t travel);

// How far below the 24-pin head's top pin the 9-pin head's top pin stands
// when the paper has travelled `travel` (1/216 inch) and the 24-pin paper
// `travel_180` (1/180 inch, its nearest): in 1/1080 inch, -3 to 2.
int head_offset(std::int64_t travel, std::int64_t travel_180);

// Appends ESC * 33 with `count` columns: each of the 9-pin column bytes
// `columns` turned into the 3 bytes of the 24 pins that strike the same
// rows, for a head offset `offset` (head_offset).
void append_24_pin_line(std::string& out, const char* columns, std::size_t count, int offset);

// Appends the ESC J commands (n/180 inch, at most 255 each) that move the
// paper `n` 1/180 inch down; nothing for 0 or less.
void append_feed_180(std::string& out, std::int64_t n);

}  // namespace tv
