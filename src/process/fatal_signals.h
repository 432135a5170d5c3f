// How the program meets the signals that end it, in a terminal and without
// one alike. SIGINT, SIGTERM, SIGHUP and SIGQUIT end the print command's
// process group first (so a spooler never takes part of a job for a whole
// one), remove the printer file being written, put the terminal back, and
// then end the program with the signal's usual status. SIGPIPE is ignored:
// a reader that goes away is a printer that refused (EPIPE), and a closed
// standard output or error is no reason to stop printing.
#pragma once

namespace tv {

// Called once at start-up, before anything is opened: standard input,
// output and error that are closed are opened on /dev/null (so no file
// the program opens takes their place and gets its messages), SIGPIPE is
// ignored, and the handlers of the ending signals are installed. A signal
// that the program was started with ignored (nohup) stays ignored.
// `end_job` is the job's part of ending on a signal (the print command's
// group, the printer file), run first. Each part of ending on a signal may
// only make async-signal-safe calls.
using SignalStep = void (*)();
void install_fatal_signal_handlers(SignalStep end_job);

// The part of ending on a signal that puts the terminal back; set by the
// terminal backend while it is open.
void set_signal_restorer(SignalStep restorer);

// While a job feeds a printer (a device, a FIFO, a command), the first
// ending signal is only noted as a request (process/termination_request.h):
// the job stops as a user's Esc stops it, the printer command under way is
// finished and the sheet fed out, so that the printer is not left inside a
// graphics line to swallow the next job; the program then ends by that
// signal (end_if_ending_requested). A second ending signal ends it at once,
// and so does one that finds the program outside its terminal's foreground
// (stopped, then ended from the shell), which could not finish the job
// without the terminal stopping it again.
void defer_ending_signals(bool on);
// Ends the program now, as the signal noted would have ended it, when one
// was noted; else nothing.
void end_if_ending_requested();
// For a terminal whose input ended while a job feeds a printer: notes
// SIGHUP as the request and returns true; false when nothing defers the
// ending (the caller then calls end_as_on_hangup).
bool defer_hangup();

// Ends the program as SIGHUP would, whether or not SIGHUP is ignored: the
// terminal is gone (its input ended), so nobody can answer the program any
// more. The job's part goes first, as on the ending signals.
[[noreturn]] void end_as_on_hangup();

}  // namespace tv
