// The job's log of a CUPS filter: standard error, a line each, its kind
// in front. The print run's notes (one per page printed, the pages passed
// over, its messages) become CUPS's lines: "Printing page N" the page
// accounting "PAGE: N 1", a page passed over a debugging line, any other
// note an INFO: line.
#pragma once

#include <string>
#include <string_view>

namespace tv::cups {

// Writes "KIND: text" as one line; a line break inside the text becomes a
// blank, so one message stays one line of the log.
void log_line(std::string_view kind, std::string_view text);

// The log line for one of the print run's notes ("PAGE: 3 1" for
// "Printing page 3").
std::string log_line_for_note(std::string_view note);

// Makes the print run's backend one that draws nothing, never waits for a
// key (a prompt takes Esc) and writes its notes into the log.
void install_filter_backend();

}  // namespace tv::cups
