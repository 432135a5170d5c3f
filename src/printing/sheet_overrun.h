// Lines whose text runs past the end of the sheet (over the perforation,
// onto the next sheet): counted while a job prints, and told at its end
// with what would make them fit.
#pragma once

#include <string>
#include <vector>

namespace tv {

struct SheetOverrun {
    int lines = 0;       // lines that ran past the end of their sheet
    int longest = 0;     // the most characters of such a line, up to its last non-blank
    int early = 0;       // lines whose text began before the top of the sheet
    bool pages = false;  // a page was printed: the paper's width was used
};

// Forgets the lines counted (start of a job).
void reset_sheet_overrun();

// Paper (1/216 inch) that one character position takes in this job: the
// feeds of all its passes.
int position_feed();

// Counts the lines of a page just printed (slots 1 to `filled`) whose last
// non-blank character ends past the end of the sheet, the page having
// begun at the left margin (paper ended by form feeds, height 0, has no
// known end: none of these is counted); and those whose first non-blank
// character lies before the top of the sheet (a left margin below 0 feeds
// the paper almost a whole sheet first, and the text crosses the
// perforation).
void note_sheet_overruns(const std::vector<std::string>& lines, int filled);

// What the closing line says of the lines that did not fit the sheet:
// those that began before its top, those that ran past its end, and a
// paper too narrow for even one line (each sheet then holds one line,
// running past its side); each with the options that would make them fit,
// only as values the command line accepts. Empty when every line fitted.
std::string sheet_overrun_advice();

}  // namespace tv
