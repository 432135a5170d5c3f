// The print run: one job from the print file and the font to the printer,
// page by page, with the progress on the screen and a key to pause.
#pragma once

#include <string>

namespace tv {

enum class PrintOutcome {
    printed,      // every page from the start page was sent
    no_page,      // the job ran, but the file ends before the start page
    stopped,      // the user stopped it
    not_started,  // nothing was sent (prompt left, empty file, missing font)
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::not_started;
    std::string where;  // the destination's closing line (e.g. the preview file)
    int pages = 0;      // the pages of the file, counting those bypassed
    int printed = 0;    // the pages printed
    // What to say of lines that ran past the end of the sheet; empty when
    // all fitted (sheet_overrun.h).
    std::string overrun;
    // What to say of how the file was read, when that may be wrong; empty
    // otherwise (print_text.h).
    std::string reading;
};

// Where the job under way stands: the page of the file reached (counting
// those bypassed), the pages printed, and whether the user stopped it.
struct PrintRunCounts {
    int page_number = 0;
    int pages_printed = 0;
    bool stop_requested = false;
};

// The job's closing line, the same wherever it was printed from: where
// the output is (the destination's own words: the file, the sheets), what
// ran past the sheet and what would make it fit, how the file was read
// when that may be wrong; or why nothing, or not all, was printed. Empty
// for a job that never started (its reason was told already).
std::string closing_line(const PrintResult& result);

// With the ready prompt (from the forms and the sample print).
PrintResult print_with_prompt();
// At once (the command line's /GO).
PrintResult print_without_prompt();

}  // namespace tv
