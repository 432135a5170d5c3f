// torvel-cups: the CUPS filter that prints a text job sideways through the
// same print run as `torvel FILE FONT /GO`, its stream on standard output
// for the queue's backend. No screen, no profile: the settings are the
// print run's defaults, the PPD's defaults and the job's options.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "cupsfilter/banner_page.h"
#include "cupsfilter/filter_args.h"
#include "cupsfilter/filter_input.h"
#include "cupsfilter/filter_job.h"
#include "cupsfilter/filter_log.h"
#include "cupsfilter/filter_wording.h"
#include "cupsfilter/standard_input.h"
#include "files/files.h"
#include "files/path_read.h"
#include "printerport/discarding_sink.h"
#include "printerport/printer_port.h"
#include "printing/error_messages.h"
#include "printing/page_selection.h"
#include "printing/print_run.h"
#include "printing/printing_state.h"
#include "printing/stream_end.h"
#include "process/termination_request.h"
#include "terminal/key_prompt.h"

namespace {

const char* const usage_text =
    "Usage: torvel-cups job-id user title copies options [file]\n"
    "The CUPS filter of Tor-Vel: prints a text file (or standard input) sideways\n"
    "on a 9-pin ESC/P printer, the printer's stream on standard output. CUPS\n"
    "runs it for a queue made with the Tor-Vel PPD (torvel.ppd); $PPD names the\n"
    "PPD whose defaults apply. Options: TorvelFont, TorvelWidthMag,\n"
    "TorvelHeightMag, TorvelDoubleStrike, TorvelLinesPerPage, TorvelBetweenLetters,\n"
    "TorvelBetweenLines, TorvelLeftMargin, TorvelTopMargin, TorvelStartPage,\n"
    "TorvelReading, TorvelTabs, TorvelSevenBit, TorvelInit, TorvelTerm, media (or\n"
    "PageSize), page-ranges and page-set. See torvel-cups(8).\n";

using tv::cups::log_line;

// The print run's error, in words, without the request for a key.
std::string error_text(const std::exception& e) {
    if (const auto* error = dynamic_cast<const tv::ProgramError*>(&e))
        return tv::without_key_prompt(tv::error_message(*error));
    const tv::ProgramError error = tv::error_for_exception(e);
    return tv::without_key_prompt(tv::error_message(error.code, error.location));
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out.empty() ? "(no font folder)" : out;
}

// The font file for the job's font. A font that is in none of the font
// folders is warned of and the queue's default font, or else NORMAL, is
// used; empty when none of them is there.
std::string job_font_file(const std::string& queue_font) {
    const std::string wanted = tv::settings.default_font;
    const std::string missing =
        "The font " + wanted + " (" + wanted + ".FNT) is not in " + joined(tv::cups::filter_font_folders());
    std::vector<std::string> tried;
    for (const std::string& font : {wanted, queue_font, std::string("NORMAL")}) {
        if (font.empty() || std::find(tried.begin(), tried.end(), font) != tried.end()) continue;
        tried.push_back(font);
        const std::string file = tv::cups::find_filter_font(font);
        if (file.empty()) continue;
        if (font != wanted) log_line("WARNING", missing + "; the font " + font + " is used.");
        return file;
    }
    log_line("ERROR", missing + ".");
    return {};
}

// A banner page is printed as the text of its lines: the print file
// becomes that text. False when the banner file cannot be read.
bool print_banner_as_text(const tv::cups::FilterArgs& args, const std::string& tmp) {
    constexpr std::size_t banner_limit = 1 << 20;
    std::vector<unsigned char> bytes;
    if (const int err = tv::read_regular_file(tv::settings.print_file, banner_limit, bytes); err != 0) {
        log_line("ERROR",
                 "The banner file " + tv::settings.print_file + " cannot be read: " + std::strerror(err) + ".");
        return false;
    }
    const char* printer = std::getenv("PRINTER");
    const std::string text = tv::cups::banner_text(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), args, printer ? printer : "");
    tv::settings.print_file = tv::save_as_input(tmp, text);
    log_line("INFO", "Printing the banner page as text.");
    return true;
}

// Why a print run that printed no page printed none.
std::string no_page_text(const tv::PrintResult& result) {
    const std::string pages = std::to_string(result.pages) + (result.pages == 1 ? " page" : " pages");
    if (!tv::printing_state.page_selection.ranges.empty() ||
        tv::printing_state.page_selection.parity != tv::PageSelection::Parity::all)
        return "Nothing was printed: the file has " + pages + ", none of them among the pages asked for.";
    return "Nothing was printed: the file has " + pages + ", printing was to start at page " +
           tv::trim_blanks(tv::settings.start_page) + ".";
}

// Prints every copy; the exit status. The whole job is first printed to
// nothing: whatever refuses it (a line too long, no page to print) does so
// before the printer gets a byte.
int print_job(const tv::cups::FilterArgs& args) {
    const tv::cups::JobSetup setup = tv::cups::set_up_job(args.options, [] {
        const char* ppd = std::getenv("PPD");
        return std::string(ppd ? ppd : "");
    }());
    for (const std::string& w : setup.warnings) log_line("WARNING", w);
    if (!setup.error.empty()) {
        log_line("ERROR", setup.error);
        return 1;
    }
    const std::string font_file = job_font_file(setup.queue_font);
    if (font_file.empty()) return 1;
    // The font by its path: never one of the current folder.
    tv::settings.default_font = font_file.substr(0, font_file.size() - 4);

    tv::settings.print_file = tv::cups::job_input(args.file);
    const char* tmp_env = std::getenv("TMPDIR");
    const std::string tmp = tmp_env && *tmp_env ? tmp_env : "/tmp";
    if (tv::cups::is_banner_job() && !print_banner_as_text(args, tmp)) return 1;
    tv::watch_for_termination();

    tv::cups::use_filter_wording();
    tv::cups::set_filter_log_quiet(true);
    tv::set_printer_sink(tv::make_discarding_sink());
    const tv::PrintResult trial = tv::print_without_prompt();
    tv::cups::set_filter_log_quiet(false);
    if (tv::termination_requested()) {
        log_line("INFO", "The job was cancelled before printing began.");
        return 0;
    }
    switch (trial.outcome) {
        case tv::PrintOutcome::printed: break;
        case tv::PrintOutcome::no_page: log_line("ERROR", no_page_text(trial)); return 1;
        case tv::PrintOutcome::stopped: log_line("ERROR", "Printing was stopped before the end."); return 1;
        case tv::PrintOutcome::not_started: log_line("ERROR", "Nothing was printed."); return 1;
    }

    // Tried whole already: each copy prints straight away.
    tv::printing_state.trial_pass = false;
    tv::set_printer_sink(tv::make_stdout_sink());
    try {
        for (int copy = 1; copy <= args.copies; ++copy) {
            tv::cups::begin_sheet_count();
            const tv::PrintResult result = tv::print_without_prompt();
            tv::cups::report_sheets_sent();
            if (result.outcome == tv::PrintOutcome::stopped && tv::termination_requested()) {
                // A cancelled job: the command under way was finished and the
                // sheet fed out; the printer stands at the top of a sheet.
                log_line("INFO", "The job was cancelled; the sheet in the printer was fed out.");
                return 0;
            }
            if (result.outcome != tv::PrintOutcome::printed) {
                log_line("ERROR", "Printing was stopped before the end.");
                return 1;
            }
        }
    } catch (...) {
        if (tv::printer_refusal().empty()) {
            if (const std::string why = tv::end_stream_after_failure(); why.empty()) tv::cups::report_sheets_sent();
            else log_line("DEBUG", "The sheet could not be fed out: " + why);
        }
        throw;
    }
    if (!trial.overrun.empty()) log_line("INFO", trial.overrun);
    if (!trial.reading.empty()) log_line("WARNING", trial.reading);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    tv::cups::FilterArgs args;
    if (const std::string why = tv::cups::parse_filter_args(argc, argv, args); !why.empty()) {
        log_line("ERROR", "torvel-cups: " + why + ".");
        std::fputs(usage_text, stderr);
        return 1;
    }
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
    tv::discard_saved_input();
    tv::close_all_files();
    return status;
}
