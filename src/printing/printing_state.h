// Everything the printing room keeps from one call to the next, in one
// record: the job's geometry and where the paper stands, the letter cache,
// the page buffer and the print file, the open font, how the file is read,
// the print run's counts and what it tells at the end. A fresh run starts
// with the record as it is built here; the tests start each case so.
#pragma once

#include <cstdint>

#include "files/files.h"
#include "printing/font_file.h"
#include "printing/option_wording.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "printing/page_selection.h"
#include "printing/print_run.h"
#include "printing/print_text.h"
#include "printing/sheet_overrun.h"

namespace tv {

struct PrintingState {
    JobGeometry job;  // computed once per job
    // Distance the paper has moved since the top of the current sheet,
    // 1/216 inch.
    std::int32_t paper_position = 0;
    // How far the paper has travelled since the job began (or the last
    // form feed), 1/216 inch, and how far a 24-pin printer's paper has,
    // 1/180 inch: its moves are reckoned from these, so that no rounding
    // adds up over a job.
    std::int64_t paper_travel = 0;
    std::int64_t paper_travel_180 = 0;
    // Sheets fed out since the program began: each page ends at the top of
    // a sheet, and a page whose margin and lines run over several sheets
    // feeds every one of them.
    long sheets_fed = 0;
    // Sheets fed before the job's first: where the paper of the text sent
    // beside the stream begins (printing/page_text.h).
    long sheets_before_job = 0;
    LetterCache letter_cache;
    PageBuffer page_buffer;
    TextReader print_file_reader;  // file role 3
    OpenFont open_font;            // file role 1
    PrintTextReading text_reading;
    PrintRunCounts run;
    SheetOverrun sheet_overrun;
    // The pages chosen to print; every page unless the program that prints
    // chooses some.
    PageSelection page_selection;
    // The words the closing line uses; the command line's unless changed.
    OptionWording option_wording = command_line_wording;
};

extern PrintingState printing_state;

// Closes the print file and the font and puts the record back as a fresh
// run has it.
void reset_printing_state();

}  // namespace tv
