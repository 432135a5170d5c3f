// A request to end the program, as a print spooler sends it when a job
// is cancelled (SIGTERM): noted, never acted on at once, so that the
// program can finish the printer command it is in and feed the sheet out
// before it ends.
#pragma once

namespace tv {

// From now on SIGTERM only sets the request. A write in progress is not
// broken off by it.
void watch_for_termination();

// True once SIGTERM has arrived after watch_for_termination.
bool termination_requested();

}  // namespace tv
