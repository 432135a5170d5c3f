// torvel-cups: the CUPS filter that prints a text job sideways through the
// same print run as `torvel FILE FONT /GO`, its stream on standard output
// for the queue's backend. No screen, no profile: the settings are the
// print run's defaults, the PPD's defaults and the job's options.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "base/settings.h"
#include "base/text.h"
#include "cups/filter_args.h"
#include "cups/filter_input.h"
#include "cups/filter_job.h"
#include "cups/filter_log.h"
#include "cups/filter_wording.h"
#include "platform/files.h"
#include "platform/key_prompt.h"
#include "platform/printer_port.h"
#include "platform/program_error.h"
#include "platform/standard_input.h"
#include "printing/error_messages.h"
#include "printing/print_run.h"

namespace {

// Written to standard output for --help, and to standard error after a bad argument list.
const char* const usage_text =
    "Usage: torvel-cups job-id user title copies options [file]\n"
    "The CUPS filter of Tor-Vel: prints a text file (or standard input) sideways\n"
    "on a 9-pin ESC/P printer, the printer's stream on standard output. CUPS\n"
    "runs it for a queue made with the Tor-Vel PPD (torvel.ppd); $PPD names the\n"
    "PPD whose defaults apply. Options: TorvelFont, TorvelWidthMag,\n"
    "TorvelHeightMag, TorvelDoubleStrike, TorvelLinesPerPage, TorvelBetweenLetters,\n"
    "TorvelBetweenLines, TorvelLeftMargin, TorvelTopMargin, TorvelStartPage,\n"
    "TorvelReading, TorvelTabs, TorvelSevenBit, TorvelInit, TorvelTerm, and media\n"
    "(or PageSize). See torvel-cups(8).\n";

using tv::cups::log_line;

// The print run's error, in words, without the request for a key.
std::string error_text(const std::exception& e) {
    // A ProgramError gives its own message. Any other exception is first mapped to a code and
    // location by error_for_exception. In both cases the key prompt is removed, since the filter
    // never waits for a key.
    if (const auto* error = dynamic_cast<const tv::ProgramError*>(&e))
        return tv::without_key_prompt(tv::error_message(*error));
    const tv::ProgramError error = tv::error_for_exception(e);
    return tv::without_key_prompt(tv::error_message(error.code, error.location));
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    // Gives "a, b, c". With no folders at all it gives "(no font folder)", so the error never ends
    // in "is not in .".
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out.empty() ? "(no font folder)" : out;
}

// Prints every copy; the exit status.
int print_job(const tv::cups::FilterArgs& args) {
    // The PPD path comes from $PPD. When that is unset it is empty, and set_up_job then skips the
    // PPD.
    const tv::cups::JobSetup setup = tv::cups::set_up_job(args.options, [] {
        const char* ppd = std::getenv("PPD");
        return std::string(ppd ? ppd : "");
    }());
    // Warnings are logged even when an error follows them.
    for (const std::string& w : setup.warnings) log_line("WARNING", w);
    if (!setup.error.empty()) {
        log_line("ERROR", setup.error);
        return 1;
    }
    // Read after set_up_job, so a TorvelFont from the job overrides the queue's font.
    const std::string font = tv::settings.default_font;
    // The extension is cut off below by dropping its last four characters, ".FNT".
    const std::string font_file = tv::cups::find_filter_font(font);
    if (font_file.empty()) {
        log_line("ERROR",
                 "The font " + font + " (" + font + ".FNT) is not in " + joined(tv::cups::filter_font_folders()) + ".");
        return 1;
    }
    // The font by its path: never one of the current folder.
    tv::settings.default_font = font_file.substr(0, font_file.size() - 4);

    // The job's file, or standard input when no file is named.
    tv::settings.print_file = tv::cups::job_input(args.file);
    // The printer stream goes to standard output, where the queue's backend reads it.
    tv::set_printer_sink(tv::make_stdout_sink());

    tv::cups::use_filter_wording();
    std::string overrun, reading;
    // Each copy runs the whole print run again. Only the last copy's overrun and reading notes are
    // kept, and they are logged once, after all copies. Any outcome other than printed returns 1
    // and skips the remaining copies.
    for (int copy = 1; copy <= args.copies; ++copy) {
        const tv::PrintResult result = tv::print_without_prompt();
        switch (result.outcome) {
            case tv::PrintOutcome::printed:
                overrun = result.overrun;
                reading = result.reading;
                break;
            case tv::PrintOutcome::no_page:
                // Gives, for example, "Nothing was printed: the file has 3 pages, printing was to
                // start at page 5."
                log_line("ERROR", "Nothing was printed: the file has " + std::to_string(result.pages) +
                                      (result.pages == 1 ? " page" : " pages") + ", printing was to start at page " +
                                      tv::trim_blanks(tv::settings.start_page) + ".");
                return 1;
            case tv::PrintOutcome::stopped: log_line("ERROR", "Printing was stopped before the end."); return 1;
            case tv::PrintOutcome::not_started: log_line("ERROR", "Nothing was printed."); return 1;
        }
    }
    // An overrun is reported as INFO, a reading problem as WARNING.
    if (!overrun.empty()) log_line("INFO", overrun);
    if (!reading.empty()) log_line("WARNING", reading);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and -h count only as the sole argument.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    tv::cups::FilterArgs args;
    // A bad argument list is logged with a "torvel-cups:" prefix, and the usage text follows on
    // standard error.
    if (const std::string why = tv::cups::parse_filter_args(argc, argv, args); !why.empty()) {
        log_line("ERROR", "torvel-cups: " + why + ".");
        std::fputs(usage_text, stderr);
        return 1;
    }
    // Installed before print_job, so the notes made while printing go to the log.
    tv::cups::install_filter_backend();
    int status = 1;
    try {
        status = print_job(args);
    } catch (const tv::ProgramExit& e) {
        if (!e.message.empty()) log_line(e.status == 0 ? "INFO" : "ERROR", e.message);
        status = e.status == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        log_line("ERROR", error_text(e));
        status = 1;
    }
    // Runs after every outcome, whether the job succeeded or an exception was caught.
    tv::discard_saved_input();
    tv::close_all_files();
    return status;
}
