// The program's standard output as the printer: the destination of a
// print spooler's filter, whose output the spooler hands to the printer.
//
// The spooler reads at the printer's pace and may hold the output back
// for as long as the printer needs (out of paper, off line): a write here
// waits for it, as every filter's does, so the port never sees a stall.
// Only a reader that has gone (EPIPE) or a failing output refuses bytes,
// and the job fails.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "printerport/printer_port.h"
#include "printerport/printer_write.h"

namespace tv {

namespace {

struct StdoutSink : PrinterSink {
    bool begin_job() override {
        // A reader that quits shows as EPIPE, not as the end of the program.
        ::signal(SIGPIPE, SIG_IGN);
        return true;
    }

    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        std::size_t done = write_now(STDOUT_FILENO, data, n, refused);
        // Output handed over not blocking: wait for the reader all the same.
        while (!refused && done < n && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&out, 1, -1);
            done += write_now(STDOUT_FILENO, data + done, n - done, refused);
        }
        refusal = refused ? std::strerror(errno) : "";
        refused = done < n;
        return done;
    }

    // Handed over a few bytes at a time, however fast the reader takes
    // them: a cancelled job's last commands and the feed of its sheet
    // then wait behind no more than these.
    std::size_t ahead_limit() const override { return paced_ahead_limit; }
    bool feeds_printer() const override { return true; }

    // Standard output stays open: the copies of a job follow one another
    // on it, and the spooler closes it.
    std::string end_job() override { return {}; }
};

}  // namespace

std::unique_ptr<PrinterSink> make_stdout_sink() { return std::make_unique<StdoutSink>(); }

}  // namespace tv
