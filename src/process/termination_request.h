// A request to end the program, noted rather than acted on at once, so
// that the program can finish the printer command it is in and feed the
// sheet out before it ends: the SIGTERM of a print spooler cancelling a
// job (watch_for_termination), or an ending signal that arrives while a
// job feeds a printer (process/fatal_signals.h, defer_ending_signals).
#pragma once

namespace tv {

// From now on SIGTERM only sets the request. A write in progress is not
// broken off by it.
void watch_for_termination();

// True once a request has been noted.
bool termination_requested();

// Notes a request to end by `sig`: the signal the program then ends with
// once the job is finished (0 when nothing is to end it, as for the
// spooler's SIGTERM, which the program answers by ending itself). Only
// async-signal-safe work.
void request_termination(int sig) noexcept;

// The signal noted to end the program with; 0 when none.
int requested_ending_signal();

// Forgets the request (for tests).
void clear_termination_request();

}  // namespace tv
