// The text a job prints, sent to the destination beside the stream
// (send_printer_text), line by line with its place on the paper, ahead of
// the bytes that print it: the preview lays it over the printed letters so
// that its PDF can be searched and copied. Other destinations pass it by.
#pragma once

#include <string>
#include <vector>

namespace tv {

// Starts the job's text: its title, the print file's name; the job's
// paper begins here, at the top of a sheet.
void send_job_title(const std::string& print_file);

// Sends the lines of the page about to be printed (slot s is lines[s - 1],
// `filled` of them), from where the paper is now: the left margin, before
// the page's first character position.
void send_page_text(const std::vector<std::string>& lines, int filled, int page_number);

}  // namespace tv
