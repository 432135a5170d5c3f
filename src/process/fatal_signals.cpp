// The ending signals: the job goes first (the print command's group, the
// partial printer file), then the terminal, then the program.
#include "process/fatal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace tv {

namespace {

SignalStep job_ender = nullptr;
volatile SignalStep restorer = nullptr;

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What ending on a signal does before the program itself ends: the job's
// part, then the terminal's; only async-signal-safe calls.
void end_the_job() {
    if (job_ender) job_ender();
    if (const SignalStep r = restorer) r();
}

extern "C" void end_on_signal(int sig) {
    const int saved_errno = errno;
    end_the_job();
    errno = saved_errno;
    // Installed with SA_RESETHAND | SA_NODEFER: the default action is back
    // and takes this signal at once.
    ::raise(sig);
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
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(sig, &action, nullptr);
    }
}

void set_signal_restorer(SignalStep r) { restorer = r; }

void end_as_on_hangup() {
    end_the_job();
    // SIGHUP may have been ignored from the start (nohup): the program ends
    // all the same, as the hangup would have ended it.
    ::signal(SIGHUP, SIG_DFL);
    sigset_t hangup;
    sigemptyset(&hangup);
    sigaddset(&hangup, SIGHUP);
    ::sigprocmask(SIG_UNBLOCK, &hangup, nullptr);
    ::raise(SIGHUP);
    ::_exit(128 + SIGHUP);
}

}  // namespace tv
