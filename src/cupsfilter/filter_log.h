// The job's log of a CUPS filter: standard error, a line each, its kind
// in front. The print run's notes become CUPS's lines: a page begun a
// debugging line, a page passed over another, any other note an INFO:
// line. The page accounting counts sheets, as the paper is used: "PAGE: N
// 1" for each sheet fed out, once every byte of it has gone to the printer.
#pragma once

#include <string>
#include <string_view>

namespace tv::cups {

// Writes "KIND: text" as one line; a line break inside the text becomes a
// blank, so one message stays one line of the log.
void log_line(std::string_view kind, std::string_view text);

// The log line for one of the print run's notes ("DEBUG: Printing page 3").
std::string log_line_for_note(std::string_view note);

// Makes the print run's backend one that draws nothing, never waits for a
// key (a prompt takes Esc, and so does a request to end the program, a
// cancelled job) and writes its notes into the log unless `quiet`.
void install_filter_backend();
void set_filter_log_quiet(bool quiet);

// Starts the count of the sheets of a copy: the next sheet is "PAGE: 1 1".
void begin_sheet_count();
// Hands every byte queued to the printer, then writes a PAGE: line for
// each sheet fed out since the last report. Nothing when the printer does
// not take them.
void report_sheets_sent();

}  // namespace tv::cups
