/*
 * Ends the printer stream after a failed print run. Unless the printer has refused the stream, it
 * drops unsent graphics, feeds out a partly used sheet, sends ESC 2 twice and the printer_term
 * setting, flushes, and reports the sheets. An error while doing so is only logged, as DEBUG.
 */
#include "cups/stream_end.h"

#include <exception>
#include <string>

#include "base/settings.h"
#include "cups/filter_log.h"
#include "platform/printer_port.h"
#include "platform/program_error.h"
#include "printing/page_composition.h"
#include "printing/printer_codes.h"
#include "printing/printer_sending.h"
#include "printing/printing_state.h"

namespace tv::cups {

void end_stream_after_failure() {
    // Nothing more is sent to a printer that has refused the stream.
    if (!printer_refusal().empty()) return;
    try {
        drop_unsent_graphics();
        if (printing_state.paper_position != 0) advance_to_next_page();
        send_to_printer(std::string{esc, '2', esc, '2'});
        send_to_printer(convert_notation(settings.printer_term));
        flush_printer();
        report_sheets_sent();
    } catch (const ProgramExit& e) {
        log_line("DEBUG", "The sheet could not be fed out: " + e.message);
    } catch (const std::exception& e) {
        log_line("DEBUG", std::string("The sheet could not be fed out: ") + e.what());
    }
}

}  // namespace tv::cups
