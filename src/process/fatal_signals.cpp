// The ending signals: the job goes first (the print command's group, the
// partial printer file), then the terminal, then the program.
#include "process/fatal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "process/termination_request.h"

namespace tv {

namespace {

SignalStep job_ender = nullptr;
volatile SignalStep restorer = nullptr;
volatile sig_atomic_t deferring = 0;

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What ending on a signal does before the program itself ends: the job's
// part, then the terminal's; only async-signal-safe calls.
void end_the_job() {
    if (job_ender) job_ender();
    if (const SignalStep r = restorer) r();
}

// Ends the program by `sig`: the job's and the terminal's parts, then the
// signal's default action.
[[noreturn]] void end_by(int sig) {
    // The same signal again meanwhile takes its default action at once.
    ::signal(sig, SIG_DFL);
    end_the_job();
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// True when standard input is a terminal whose foreground is another
// process group: the program was stopped and then ended from the shell,
// and finishing the job would have it stopped again by the terminal it no
// longer owns. Then it ends at once, as it always has.
bool outside_terminal_foreground() {
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    return foreground != -1 && foreground != ::getpgrp();
}

extern "C" void end_on_signal(int sig) {
    const int saved_errno = errno;
    if (deferring && !termination_requested() && !outside_terminal_foreground()) {
        request_termination(sig);
        errno = saved_errno;
        return;
    }
    end_by(sig);
}

// A standard descriptor that is closed gets /dev/null.
void fill_standard_descriptor(int fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

}  // namespace

void install_fatal_signal_handlers(SignalStep end_job) {
    job_ender = end_job;
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) fill_standard_descriptor(fd);
    ::signal(SIGPIPE, SIG_IGN);
    for (int sig : ending_signals) {
        struct sigaction previous {};
        ::sigaction(sig, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = end_on_signal;
        sigemptyset(&action.sa_mask);
        // Not blocked while handled, so that end_by's raise takes effect at
        // once; restarted, so that a write under way while the ending is
        // only noted goes on.
        action.sa_flags = SA_NODEFER | SA_RESTART;
        ::sigaction(sig, &action, nullptr);
    }
}

void set_signal_restorer(SignalStep r) { restorer = r; }

void defer_ending_signals(bool on) { deferring = on ? 1 : 0; }

void end_if_ending_requested() {
    if (const int sig = requested_ending_signal(); sig != 0) end_by(sig);
}

bool defer_hangup() {
    if (!deferring) return false;
    if (!termination_requested()) request_termination(SIGHUP);
    return true;
}

void end_as_on_hangup() {
    // SIGHUP may have been ignored from the start (nohup): the program ends
    // all the same, as the hangup would have ended it.
    end_by(SIGHUP);
}

}  // namespace tv
