#include "printing/print_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <optional>
#include <string_view>

#include "base/numbers.h"
#include "base/print_file.h"
#include "base/program_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"
#include "printerport/discarding_sink.h"
#include "printerport/printer_port.h"
#include "printing/destination_check.h"
#include "printing/error_messages.h"
#include "printing/font_file.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "printing/page_text.h"
#include "printing/page_selection.h"
#include "printing/print_text.h"
#include "printing/printer_codes.h"
#include "printing/printer_sending.h"
#include "printing/progress.h"
#include "printing/sheet_overrun.h"
#include "printing/printing_state.h"
#include "printing/stream_end.h"
#include "process/termination_request.h"
#include "terminal/backend.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/windows.h"

namespace tv {

namespace {

void close_print_file() { close_text(printing_state.print_file_reader); }

// Registering again is harmless: the list keeps each closer once.
void register_closers() {
    register_file_closer(close_print_file);
    register_file_closer(close_font);
}

// Ends the program with one line at the top of the screen.
[[noreturn]] void end_with_line(const std::string& line) {
    beep();
    clear_screen(0x07);
    set_output_position(1, 1);
    write_text(line, 0x07);
    close_all_files();
    throw ProgramExit{1, line};
}

// A line that fits a message window: a path too long for it loses its
// start ("..." stands for it), and what is still too long its end.
std::string window_line(std::string line, const std::string& path) {
    constexpr std::size_t limit = 74;
    const std::size_t at = path.empty() ? std::string::npos : line.find(path);
    if (line.size() > limit && at != std::string::npos) {
        const std::size_t cut = std::min(path.size(), line.size() - limit + 3);
        line = line.substr(0, at) + "..." + path.substr(cut) + line.substr(at + path.size());
    }
    if (line.size() > limit) line = line.substr(0, limit - 3) + "...";
    return line;
}

// The interrupt dialogue; true when the user chose to stop.
bool interrupted() {
    show_message("Printing interrupted. Press <Esc> to stop or any other key to continue.");
    hide_cursor();
    const int k = wait_key();
    restore_area();
    // Shown at once: a stop still waits for the printer to take the end
    // of the job.
    reset_present_clock();
    keep_screen_shown();
    return k == key::esc;
}

// Between the slices of keeping pace with the printer: a key pauses the
// job (the printer gets nothing more meanwhile); false when the user
// chose to stop, or the program is asked to end (an ending signal while a
// printer is fed, a cancelled job), which stops the job as Esc does.
bool no_stop_requested() { return !termination_requested() && (poll_key() == 0 || !interrupted()); }

// After a pass the program keeps pace with the printer, reading the
// keyboard while it waits; a stop drops the graphics lines the printer
// has not begun, so it shows on paper at once.
bool after_pass() {
    hide_cursor();
    if (keep_pace_with_printer(no_stop_requested)) return true;
    printing_state.run.stop_requested = true;
    drop_unsent_graphics();
    return false;
}

PrintResult job_end() {
    send_to_printer(std::string{esc, '2', esc, '2'});
    send_to_printer(convert_notation(settings.printer_term));
    flush_printer();
    PrintResult result;
    result.where = printer_end_job();
    close_all_files();
    result.outcome = printing_state.run.stop_requested       ? PrintOutcome::stopped
                     : printing_state.run.pages_printed == 0 ? PrintOutcome::no_page
                                                             : PrintOutcome::printed;
    result.pages = printing_state.run.page_number;
    result.printed = printing_state.run.pages_printed;
    result.overrun = sheet_overrun_advice();
    result.reading = reading_advice();
    return result;
}

// Opens the print file; a file that cannot be opened ends the program.
// The name opened is returned.
std::string open_print_file() {
    close_print_file();
    const std::string print_file = print_file_to_open();
    const int err = open_text(printing_state.print_file_reader, print_file);
    if (const std::string line = not_a_file_line(print_file, print_file); err != 0 && !line.empty())
        end_with_line(line);
    if (const std::string line = several_files_line(print_file, print_file); err == ENOENT && !line.empty())
        end_with_line(line);
    if (err == EISDIR) end_with_line(folder_line(print_file));
    // The name as the program looked for it: the user sees which file.
    if (err == ENOENT) end_with_line("Can't find the specified print file " + print_file + ".");
    if (err != 0) end_with_line("File name or directory name is not valid.");
    return print_file;
}

// An empty print file is refused: printing at once ends the program, from
// the forms it is said in a window. True when the file is empty.
bool refuse_empty_print_file() {
    if (!at_end(printing_state.print_file_reader)) return false;
    if (settings.go_mode) end_with_line("The specified print file is empty. Nothing printed.");
    tell("The file named " + settings.print_file + " is empty. Press a key.");
    close_all_files();
    return true;
}

// A print file that is not read as text (UTF-16) is refused as an empty
// one is. True when refused.
bool refuse_unread_print_file() {
    const std::string reason = unread_text_reason(printing_state.print_file_reader);
    if (reason.empty()) return false;
    if (settings.go_mode) end_with_line(reason);
    tell(reason + " Press a key.");
    close_all_files();
    return true;
}

// Opens the job's font for the letters; a font that cannot be used is
// refused in a window. Its path, or nothing when refused.
std::optional<std::string> open_job_font() {
    const std::string font = font_path(settings.default_font);
    if (const std::string fault = font_print_fault(font, settings.default_font + ".FNT"); !fault.empty()) {
        beep();
        tell(fault);
        close_all_files();
        return std::nullopt;
    }
    const auto dims = font_dimensions_at(font);
    if (!dims) throw ProgramError(53);  // gone since it was looked at
    open_letters(font, *dims);
    return font;
}

// The settings corrected for the open font, the job's geometry and its
// counts from the start.
void prepare_job() {
    correct_settings(
        {printing_state.open_font.cells, printing_state.open_font.rows, printing_state.open_font.dims.spacing});
    compute_job_geometry();
    begin_paper_travel();
    printing_state.run.page_number = 0;
    printing_state.run.pages_printed = 0;
    reset_sheet_overrun();
    empty_page_buffer();
}

// Starts the job on the destination, unless it cannot be opened at all.
// True when it started.
bool begin_on_destination() {
    job_paper = {numeric_value(settings.paper_width), numeric_value(settings.paper_height)};
    job_pins = settings.printer_kind == Settings::PrinterKind::twenty_four_pin ? 24 : 9;
    if (const std::string cannot = printer_begin_job(); !cannot.empty()) {
        // No retry can open it: said at once, with the system's reason, and
        // the user goes back to correct it; the retry window is for a
        // printer that is there and stops taking bytes.
        if (settings.go_mode || !backend().interactive()) end_with_line(cannot + ".");
        beep();
        tell(window_line(cannot + ". Press a key.", printer_sink()->target));
        close_all_files();
        return false;
    }
    return true;
}

// A page before the start page: read and passed over, saying so. False
// when printing ends here (the file ended, or the user stopped).
bool bypass_page() {
    clear_screen(settings.colours.background);
    if (print_file_done()) return false;
    const std::string line = "Bypassing page number " + std::to_string(printing_state.run.page_number);
    set_output_position(1, 1);
    write_background(line);
    backend().note(line);
    if (termination_requested() || (poll_key() != 0 && interrupted())) {
        printing_state.run.stop_requested = true;
        advance_to_next_page();
        return false;
    }
    return true;
}

// Prints the page just read, `filled` lines of it, position by position.
// False when printing ends here (the file ended, or the user stopped).
bool print_page(int filled) {
    // Without a terminal nobody sees the page or the progress: neither
    // is drawn.
    const bool shown = backend().interactive();
    if (shown) show_page_text();
    const ProgressHook progress = shown ? show_progress : nullptr;
    backend().note("Printing page " + std::to_string(printing_state.run.page_number));
    ++printing_state.run.pages_printed;
    send_to_printer(std::string{esc, 'U', 1});
    send_to_printer(std::string{esc, 'O'});
    move_to_left_margin();
    send_page_text(printing_state.page_buffer.lines, filled, printing_state.run.page_number);
    bool go_on = true;
    for (int i = 1; go_on && i <= printing_state.page_buffer.longest; ++i)
        go_on = print_position(printing_state.page_buffer.lines, i, progress, after_pass);
    advance_to_next_page();
    if (!go_on) return false;
    note_sheet_overruns(printing_state.page_buffer.lines, filled);
    clear_screen(settings.colours.menu);
    return !print_file_done();
}

// Reads the print file page by page, passing over the pages before the
// start page and printing the rest.
void print_pages() {
    const double start_page = numeric_value(settings.start_page);
    for (;;) {
        int filled = 0;
        try {
            filled = read_page(printing_state.job.lines);
        } catch (const std::bad_alloc&) {
            throw ProgramError(14);
        }
        // Only a lone form feed after a full last page reads as nothing.
        if (filled == 0 && !printing_state.page_buffer.has_held_over && print_file_done()) return;
        ++printing_state.run.page_number;
        if (printing_state.run.page_number < start_page || !page_selected(printing_state.run.page_number)) {
            if (!bypass_page()) return;
            continue;
        }
        if (!print_page(filled)) return;
    }
}

// What the trial pass borrows, given back however it ends: the
// destination, the screen's backend, the count of sheets fed.
struct TrialLoan {
    std::unique_ptr<PrinterSink> destination;
    Backend* shown = nullptr;
    long sheets_fed = 0;
    QuietBackend quiet;

    TrialLoan()
        : destination(swap_printer_sink(make_discarding_sink())),
          shown(&backend()),
          sheets_fed(printing_state.sheets_fed) {
        set_backend(&quiet);
    }
    ~TrialLoan() {
        swap_printer_sink(std::move(destination));
        set_backend(shown);
        printing_state.sheets_fed = sheets_fed;
    }
    TrialLoan(const TrialLoan&) = delete;
    TrialLoan& operator=(const TrialLoan&) = delete;
};

// The trial pass: the pages printed into a printer that keeps nothing,
// nothing drawn, no key read. Whatever would refuse the job half way (a
// line too long, a page too large) refuses it now, before the destination
// is opened (a file written in place is emptied then) or a printer gets a
// byte; a printer is never left inside a command by such a failure. The
// print file is then read again from its start for the job itself.
void try_the_pages() {
    {
        TrialLoan loan;
        printer_begin_job();
        print_pages();
        printer_flush();
        printer_end_job();
    }
    rewind_text(printing_state.print_file_reader);
    choose_print_text_reading(printing_state.print_file_reader);
    prepare_job();
}

// The pages on the destination. A failure once printing began (the file
// changed since the trial pass, a read error) leaves a printer as a
// finished job leaves it: the command under way whole, the sheet fed out.
void print_pages_on_destination() {
    try {
        print_pages();
    } catch (const std::exception&) {
        // The failure itself is what the user is told; this is only the
        // printer's tidying.
        (void)end_stream_after_failure();
        throw;
    }
}

PrintResult run_job() {
    empty_letter_cache();
    register_closers();
    printing_state.run.stop_requested = false;

    const std::string print_file = open_print_file();
    clear_screen(settings.colours.menu);
    if (refuse_empty_print_file() || refuse_unread_print_file()) return {};
    choose_print_text_reading(printing_state.print_file_reader);
    const std::optional<std::string> font = open_job_font();
    if (!font) return {};
    prepare_job();
    if (const std::string refused = destination_conflict(print_file, *font); !refused.empty()) end_with_line(refused);
    if (printing_state.trial_pass && printer_sink() && !printer_sink()->keeps_nothing()) try_the_pages();
    if (!begin_on_destination()) return {};
    send_job_title(print_file);
    send_to_printer(std::string{24, 127} + convert_notation(settings.printer_init));
    print_pages_on_destination();
    return job_end();
}

}  // namespace

namespace {

// Joins two sentences of the closing line.
std::string joined(std::string first, const std::string& second) {
    if (second.empty()) return first;
    if (first.empty()) return second;
    if (first.back() != '.') first += '.';
    return first + " " + second;
}

}  // namespace

std::string closing_line(const PrintResult& result) {
    switch (result.outcome) {
        case PrintOutcome::printed:
            // A device or a command says nothing of its own.
            return joined(result.where.empty() ? std::to_string(result.printed) +
                                                     (result.printed == 1 ? " page printed." : " pages printed.")
                                               : result.where,
                          joined(result.overrun, result.reading));
        case PrintOutcome::stopped:
            return joined(joined("Printing was stopped before the end.", result.where), result.reading);
        case PrintOutcome::no_page:
            return "Nothing was printed: the file has " + std::to_string(result.pages) +
                   (result.pages == 1 ? " page" : " pages") + ", printing was to start at page " +
                   trim_blanks(settings.start_page) + ".";
        case PrintOutcome::not_started: break;
    }
    return {};
}

PrintResult print_with_prompt() {
    clear_screen(settings.colours.menu);
    show_message("Ready to start printing. When the printer is ready, press a key.", -3, true);
    hide_cursor();
    if (wait_key() == key::esc) return {};
    return run_job();
}

PrintResult print_without_prompt() { return run_job(); }

}  // namespace tv
