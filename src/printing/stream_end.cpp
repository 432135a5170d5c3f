/*
 * Winds a printer job down after a failure, returning any exception raised on the way as a message
 * instead of letting it escape.
 */
#include "printing/stream_end.h"

#include <exception>
#include <string>

#include "base/program_error.h"
#include "base/settings.h"
#include "printerport/printer_port.h"
#include "printing/error_messages.h"
#include "printing/page_composition.h"
#include "printing/printer_codes.h"
#include "printing/printer_sending.h"
#include "printing/printing_state.h"
#include "terminal/key_prompt.h"

namespace tv {

std::string end_stream_after_failure() {
    const PrinterSink* sink = printer_sink();
    // A printer that refused is left alone, and so is any destination that is not a printer.
    if (!sink || !sink->feeds_printer() || !printer_refusal().empty()) return {};
    try {
        drop_unsent_graphics();
        // Only a sheet already under way is fed out; position 0 needs no feed.
        if (printing_state.paper_position != 0) advance_to_next_page();
        send_to_printer(std::string{esc, '2', esc, '2'});
        send_to_printer(convert_notation(settings.printer_term));
        flush_printer();
        printer_end_job();
        return {};
    } catch (const ProgramExit& e) {
        // A ProgramExit already carries the message to show.
        return e.message;
    } catch (const std::exception& e) {
        return without_key_prompt(error_message(error_for_exception(e)));
    }
}

}  // namespace tv
