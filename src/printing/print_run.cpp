#include "printing/print_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <string_view>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "platform/program_error.h"
#include "platform/screen.h"
#include "printing/destination_check.h"
#include "printing/font_file.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "printing/print_text.h"
#include "printing/printer_codes.h"
#include "printing/progress.h"
#include "printing/sheet_overrun.h"
#include "startup/command_line.h"
#include "startup/settings.h"
#include "ui/windows.h"

namespace tv {

namespace {

int page_number = 0;
int pages_printed = 0;
bool stop_requested = false;

void close_print_file() { close_text(print_file_reader); }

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
// chose to stop.
bool no_stop_requested() { return poll_key() == 0 || !interrupted(); }

// After a pass the program keeps pace with the printer, reading the
// keyboard while it waits; a stop drops the graphics lines the printer
// has not begun, so it shows on paper at once.
bool after_pass() {
    hide_cursor();
    if (keep_pace_with_printer(no_stop_requested)) return true;
    stop_requested = true;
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
    result.outcome = stop_requested      ? PrintOutcome::stopped
                     : pages_printed == 0 ? PrintOutcome::no_page
                                          : PrintOutcome::printed;
    result.pages = page_number;
    result.printed = pages_printed;
    result.overrun = sheet_overrun_advice();
    result.reading = reading_advice();
    return result;
}

PrintResult run_job() {
    empty_letter_cache();
    register_closers();
    stop_requested = false;

    close_print_file();
    const std::string print_file = print_file_to_open();
    const int err = open_text(print_file_reader, print_file);
    if (err != 0)
        end_with_line(err == ENOENT ? "Can't find the specified print file."
                                    : "File name or directory name is not valid.");
    clear_screen(settings.menu_color);
    if (at_end(print_file_reader)) {
        if (settings.go_mode) end_with_line("The specified print file is empty. Nothing printed.");
        tell("The file named " + settings.print_file + " is empty. Press a key.");
        close_all_files();
        return {};
    }
    choose_print_text_reading(print_file_reader);

    const std::string font = font_path(settings.default_font);
    if (const std::string fault = font_file_fault(font, settings.default_font + ".FNT"); !fault.empty()) {
        beep();
        tell(fault);
        close_all_files();
        return {};
    }
    const auto dims = font_dimensions_at(font);
    if (!dims) throw ProgramError(53);  // gone since it was looked at
    open_letters(font, *dims);
    correct_settings();
    compute_job_geometry();
    page_number = 0;
    pages_printed = 0;
    reset_sheet_overrun();
    empty_page_buffer();

    if (const std::string refused = destination_conflict(print_file, font); !refused.empty())
        end_with_line(refused);
    if (const std::string cannot = printer_begin_job(); !cannot.empty()) {
        // No retry can open it: said at once, with the system's reason, and
        // the user goes back to correct it; the retry window is for a
        // printer that is there and stops taking bytes.
        if (settings.go_mode || !backend().interactive()) end_with_line(cannot + ".");
        beep();
        tell(window_line(cannot + ". Press a key.", printer_sink()->target));
        close_all_files();
        return {};
    }
    send_to_printer(std::string{24, 127} + convert_notation(settings.printer_init));

    const double start_page = numeric_value(settings.start_page);
    for (;;) {
        int filled = 0;
        try {
            filled = read_page(job.lines);
        } catch (const std::bad_alloc&) {
            throw ProgramError(14);
        }
        // Only a lone form feed after a full last page reads as nothing.
        if (filled == 0 && !page.has_held_over && print_file_done()) break;
        ++page_number;
        if (page_number < start_page) {
            clear_screen(settings.background_color);
            if (print_file_done()) break;
            const std::string line = "Bypassing page number " + std::to_string(page_number);
            set_output_position(1, 1);
            write_background(line);
            backend().note(line);
            if (poll_key() != 0 && interrupted()) {
                stop_requested = true;
                advance_to_next_page();
                break;
            }
            continue;
        }
        // Without a terminal nobody sees the page or the progress: neither
        // is drawn.
        const bool shown = backend().interactive();
        if (shown) show_page_text();
        const ProgressHook progress = shown ? show_progress : nullptr;
        backend().note("Printing page " + std::to_string(page_number));
        ++pages_printed;
        send_to_printer(std::string{esc, 'U', 1});
        send_to_printer(std::string{esc, 'O'});
        move_to_left_margin();
        bool go_on = true;
        for (int i = 1; go_on && i <= page.longest; ++i)
            go_on = print_position(page.lines, i, progress, after_pass);
        advance_to_next_page();
        if (!go_on) break;
        note_sheet_overruns(page.lines, filled);
        clear_screen(settings.menu_color);
        if (print_file_done()) break;
    }
    return job_end();
}

}  // namespace

namespace {

// Writes a corrected value into a setting, left-justified in its width.
void correct_to(std::string& field, std::string_view value) {
    const std::size_t width = std::max(field.size(), value.size());
    field.assign(value);
    field.resize(width, ' ');
}

// The most data columns an ESC L count can say.
constexpr double max_graphics_columns = 65535;
// The most inches a four-character setting holds; a paper height or a
// left margin beyond it would overflow the paper position.
constexpr double max_setting_inches = 9999;

}  // namespace

// Checks and completes the settings before a job; corrections stay. Values
// that the printer arithmetic handles soundly are kept, even beyond the
// forms' ranges; a value that would overflow, feed without end or send a
// malformed command becomes the nearest value the forms accept.
void correct_settings() {
    Settings& s = settings;
    for (std::string* mag : {&s.width_magnification, &s.height_magnification}) {
        const double v = numeric_value(*mag);
        if (v < 1) correct_to(*mag, "1");
        else if (v > 5) correct_to(*mag, "5");
    }
    // A negative height would move the paper back without end.
    const double height = numeric_value(s.paper_height);
    if (height < 0) correct_to(s.paper_height, "0");
    else if (height > max_setting_inches) correct_to(s.paper_height, "20");
    const double left = numeric_value(s.left_margin);
    if (left < -max_setting_inches) correct_to(s.left_margin, "0");
    else if (left > max_setting_inches) correct_to(s.left_margin, "99.9");
    // Every graphics line spans the paper less the top margin.
    const double width = numeric_value(s.paper_width);
    if (std::nearbyint(width * 120) > max_graphics_columns) correct_to(s.paper_width, "15");
    else if (width < -max_setting_inches) correct_to(s.paper_width, "3");
    if (numeric_value(s.top_margin) > numeric_value(s.paper_width) - 1 ||
        std::nearbyint(numeric_value(s.paper_width) * 120) -
                std::nearbyint(numeric_value(s.top_margin) * 120) >
            max_graphics_columns)
        correct_to(s.top_margin, "0");
    // Every feed of a character position must fit the one byte of ESC 3.
    const long letter_width = round_even(numeric_value(s.width_magnification)) * open_font.cells;
    const long passes = letter_width / 7 + 1;
    const long last_feed = 3 * (letter_width - 7 * (passes - 1)) +
                           round_even(numeric_value(s.between_letters)) - 1;
    if (last_feed > 255)
        correct_to(s.between_letters, "9");
    else if (last_feed < 0 && (passes == 1 || 21 + last_feed < 0))
        correct_to(s.between_letters, std::to_string(std::clamp(open_font.dims.spacing, 0, 9)));
    // One line slot alone must fit a graphics line.
    const double spacing = numeric_value(s.between_lines);
    const long letter_height = round_even(numeric_value(s.height_magnification)) * open_font.rows;
    if (spacing < 0) correct_to(s.between_lines, "0");
    else if (round_even(spacing) + letter_height > max_graphics_columns) correct_to(s.between_lines, "9");
    const int maximum = lines_per_page_maximum(open_font.rows);
    const double lines = numeric_value(s.lines_per_page);
    if (round_even(lines) < 1 || lines > maximum) correct_to(s.lines_per_page, shortest_decimal(maximum));
}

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
    clear_screen(settings.menu_color);
    show_message("Ready to start printing. When the printer is ready, press a key.", -3, true);
    hide_cursor();
    if (wait_key() == key::esc) return {};
    return run_job();
}

PrintResult print_without_prompt() { return run_job(); }

}  // namespace tv
