// Turning a page of text into passes of the print head, sideways: each
// text line runs down the sheet, the lines of a page lie side by side
// across it, line 1 nearest the right edge. Also the paper positioning and
// the letter cache.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The job's geometry in printer units, computed once per job.
struct JobGeometry {
    int paper_width = 0;     // PW, 1/120 inch
    int paper_height = 0;    // PH, 1/216 inch; 0: pages end with a form feed
    int letter_spacing = 0;  // S, 1/216 inch with an offset of -1
    int line_spacing = 0;    // LS, 1/120 inch
    int left_margin = 0;     // LM, 1/216 inch
    int top_margin = 0;      // TM, 1/120 inch
    int lines = 0;           // N, lines per page
    int mag_width = 1;       // MW
    int mag_height = 1;      // MH
    int letter_height = 0;   // LH = MH * H, graphics columns
    int letter_width = 0;    // LW = MW * W, pins
    int text_columns = 0;    // U
    int blank_columns = 0;   // B
    int passes = 1;          // P
};

// A character's letter as built for this job: its pass strings, the same
// strings each padded with zeros to a multiple of 16 bytes (so a graphics
// line is filled with whole 16-byte copies), and which passes strike a dot
// (bit p - 1). No passes: not built yet.
struct BuiltLetter {
    std::vector<std::string> passes;
    std::vector<char> padded;
    std::uint32_t inked = 0;
};

// The letter cache, by character code. Always kept: it never changes what
// is printed.
struct LetterCache {
    std::array<BuiltLetter, 256> letters;
    std::vector<std::uint8_t> dots;  // a letter's dots as read, while it is built
};

// Computes the job's geometry (printing_state.h) from the settings and the
// open font.
void compute_job_geometry();

// The pass strings of a character: P strings of LH bytes each, from the
// letter cache or built from the font.
const std::vector<std::string>& pass_strings(int code);
// Forgets every letter built (start of a job, error recovery).
void empty_letter_cache();
// True when no letter is held in the cache.
bool letter_cache_empty();

// The feed after pass p (1-based) of a character position.
int pass_feed(int pass);

// Called for each line slot whose character is taken for a pass: slot
// (1-based), position i (1-based), the character code after high-bit
// stripping.
using ProgressHook = void (*)(int slot, int position, int code);
// Called after each pass; returns false to stop printing the page.
using PassHook = bool (*)();

// Prints character position i of the page held in `lines` (line slot s is
// lines[s - 1]). Returns false when the pass hook asked to stop.
bool print_position(const std::vector<std::string>& lines, int position, ProgressHook progress, PassHook after_pass);

// Starts reckoning the paper's travel at a job's start, from where the
// paper stands on its sheet (a 24-pin printer's moves are reckoned from
// there).
void begin_paper_travel();

// Brings the paper to the top of the next sheet; paper position 0.
void advance_to_next_page();
// Moves the paper down by the left margin at a page start.
void move_to_left_margin();

}  // namespace tv
