#include "printing/print_run.h"

#include <cerrno>
#include <new>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "platform/program_error.h"
#include "platform/screen.h"
#include "printing/font_file.h"
#include "printing/page_buffer.h"
#include "printing/page_composition.h"
#include "printing/printer_codes.h"
#include "printing/progress.h"
#include "startup/settings.h"
#include "ui/windows.h"

namespace tv {

namespace {

int page_number = 0;
bool stop_requested = false;
bool flushed_in_job = false;
std::int64_t last_flush_ms = 0;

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

// Shows a message, waits for a key and puts the screen back.
void tell(const std::string& text) {
    show_message(text);
    hide_cursor();
    wait_key();
    restore_area();
}

// The interrupt dialogue; true when the user chose to stop.
bool interrupted() {
    show_message("Printing interrupted. Press <Esc> to stop or any other key to continue.");
    hide_cursor();
    const int k = wait_key();
    restore_area();
    return k == key::esc;
}

// After a pass the queued bytes go out when the screen could have changed
// since they last did (about 30 times a second), so a real printer keeps
// pace with the progress on the screen without a write per pass to a fast
// destination; then a key may pause the job.
bool after_pass() {
    const std::int64_t now = backend().now_ms();
    if (!flushed_in_job || now - last_flush_ms >= 33 || now < last_flush_ms) {
        flush_printer();
        flushed_in_job = true;
        last_flush_ms = now;
    }
    hide_cursor();
    if (poll_key() != 0 && interrupted()) {
        stop_requested = true;
        return false;
    }
    return true;
}


PrintResult job_end() {
    send_to_printer(std::string{esc, '2', esc, '2'});
    send_to_printer(convert_notation(settings.printer_term));
    flush_printer();
    PrintResult result;
    result.where = printer_end_job();
    close_all_files();
    result.outcome = stop_requested ? PrintOutcome::stopped : PrintOutcome::printed;
    return result;
}

PrintResult run_job() {
    empty_letter_cache();
    register_closers();
    stop_requested = false;
    flushed_in_job = false;

    close_print_file();
    const int err = open_text(print_file_reader, settings.print_file);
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

    const std::string font = font_path(settings.default_font);
    const auto dims = font_dimensions_at(font);
    if (!dims || !dims_usable(*dims)) {
        beep();
        tell(settings.default_font + (dims ? ".FNT is not a usable font file. Press a key."
                                           : ".FNT font file is not on the disk. Press a key."));
        close_all_files();
        return {};
    }
    open_letters(font, *dims);
    correct_settings();
    compute_job_geometry();
    page_number = 0;
    empty_page_buffer();

    printer_begin_job();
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
        send_to_printer(std::string{esc, 'U', 1});
        send_to_printer(std::string{esc, 'O'});
        move_to_left_margin();
        bool go_on = true;
        for (int i = 1; go_on && i <= page.longest; ++i)
            go_on = print_position(page.lines, i, progress, after_pass);
        advance_to_next_page();
        if (!go_on) break;
        clear_screen(settings.menu_color);
        if (print_file_done()) break;
    }
    return job_end();
}

}  // namespace

void correct_settings() {
    Settings& s = settings;
    for (std::string* mag : {&s.width_magnification, &s.height_magnification}) {
        const double v = numeric_value(*mag);
        if (v < 1) *mag = "1";
        else if (v > 5) *mag = "5";
    }
    if (numeric_value(s.top_margin) > numeric_value(s.paper_width) - 1) {
        s.top_margin = "0";
        s.top_margin.resize(4, ' ');
    }
    const int maximum = lines_per_page_maximum(open_font.rows);
    if (numeric_value(s.lines_per_page) > maximum) {
        std::string text = shortest_decimal(maximum);
        text.resize(3, ' ');
        s.lines_per_page = text;
    }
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
