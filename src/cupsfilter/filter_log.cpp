/*
 * Turns the print run's notes into job-log lines on standard error and counts sheets for CUPS's
 * page accounting. install_filter_backend puts a FilterBackend into filter_state and makes it the
 * print run's backend; its note passes each note through log_line_for_note. begin_sheet_count
 * marks where a copy starts in sheets_fed, and report_sheets_sent, called when a page's first byte
 * is about to go, writes one PAGE: line per sheet since the last report.
 */
#include "cupsfilter/filter_log.h"

#include <cstdio>

#include "charset/cp437.h"
#include "cupsfilter/filter_state.h"
#include "printerport/printer_port.h"
#include "printing/page_composition.h"
#include "printing/printing_state.h"
#include "process/termination_request.h"
#include "terminal/backend.h"
#include "terminal/key_prompt.h"
#include "terminal/keys.h"

namespace tv::cups {

namespace {

constexpr std::string_view printing = "Printing page ";

std::string one_line(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

// A termination request answers any key prompt with Esc, ending the pause.
int FilterBackend::read_key() { return termination_requested() ? key::esc : QuietBackend::read_key(); }

void FilterBackend::note(std::string_view line) {
    if (quiet) return;
    // The sheets before this page have all been sent when its first byte
    // is about to be.
    if (line.starts_with(printing)) report_sheets_sent();
    const std::string out = log_line_for_note(line) + '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

void log_line(std::string_view kind, std::string_view text) {
    const std::string out = std::string(kind) + ": " + one_line(text) + '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

std::string log_line_for_note(std::string_view note) {
    const std::string text = one_line(cp437_to_utf8(without_key_prompt(note)));
    // The pause a cancel brings about asks for keys nobody can press: it is
    // the filter's own business, not the job's news.
    if (note.starts_with(printing) || note.starts_with("Bypassing page number ") ||
        (termination_requested() && note.starts_with("Printing interrupted.")))
        return "DEBUG: " + text;
    return "INFO: " + text;
}

void install_filter_backend() {
    filter_state.backend = FilterBackend{};
    set_backend(&filter_state.backend);
}

void set_filter_log_quiet(bool quiet) { filter_state.backend.quiet = quiet; }

void begin_sheet_count() {
    // Sheets are counted from the copy's start, so each copy's report begins at 1.
    filter_state.copy_start = printing_state.sheets_fed;
    filter_state.reported = 0;
}

void report_sheets_sent() {
    // With copy_start 10, sheets_fed 13 and reported 1, this writes "PAGE: 2 1" and "PAGE: 3 1".
    const long fed = printing_state.sheets_fed - filter_state.copy_start;
    if (fed <= filter_state.reported) return;
    // When the printer does not take the bytes, `reported` stays as it was, so a later call
    // reports those sheets.
    if (printer_flush() == printer_not_responding) return;
    while (filter_state.reported < fed) log_line("PAGE", std::to_string(++filter_state.reported) + " 1");
}

}  // namespace tv::cups
