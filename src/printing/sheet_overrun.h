// Lines whose text runs past the end of the sheet (over the perforation,
// onto the next sheet): counted while a job prints, and told at its end
// with what would make them fit.
#pragma once

#include <string>
#include <vector>

namespace tv {

struct SheetOverrun {
    int lines = 0;    // lines that ran past the end of their sheet
    int longest = 0;  // the most characters of such a line, up to its last non-blank
};
extern SheetOverrun sheet_overrun;

// Forgets the lines counted (start of a job).
void reset_sheet_overrun();

// Paper (1/216 inch) that one character position takes in this job: the
// feeds of all its passes.
int position_feed();

// Counts the lines of a page just printed (slots 1 to `filled`) whose last
// non-blank character ends past the end of the sheet, the page having
// begun at the left margin. Paper ended by form feeds (height 0) has no
// known end: nothing is counted.
void note_sheet_overruns(const std::vector<std::string>& lines, int filled);

// What the closing line says of the lines that ran over: how many, and
// the left margin, paper height and font that would make them fit, as
// the options that ask for them. Empty when every line fitted.
std::string sheet_overrun_advice();

}  // namespace tv
