#include "process/termination_request.h"

#include <signal.h>

namespace tv {

namespace {

volatile sig_atomic_t requested = 0;
volatile sig_atomic_t ending_signal = 0;

extern "C" void note_termination(int) { requested = 1; }

}  // namespace

void watch_for_termination() {
    struct sigaction action {};
    action.sa_handler = note_termination;
    sigemptyset(&action.sa_mask);
    // Restarted: a write to the printer goes on to its end, and the
    // request is seen between the printer's commands.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

bool termination_requested() { return requested != 0; }

void request_termination(int sig) noexcept {
    ending_signal = sig;
    requested = 1;
}

int requested_ending_signal() { return ending_signal; }

void clear_termination_request() {
    requested = 0;
    ending_signal = 0;
}

}  // namespace tv
