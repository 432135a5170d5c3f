// A command as the printer: the bytes go to the standard input of
// `/bin/sh -c command` (lpr, a filter, a file redirection).
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/program_error.h"
#include "base/text.h"
#include "printerport/printer_port.h"
#include "printerport/printer_write.h"
#include "process/clock.h"

namespace tv {

namespace {

// The last few lines of what the command said, as one line, made harmless
// to show: it may hold anything, escape sequences included.
std::string last_lines(const std::string& said, std::size_t count = 3) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : said + "\n") {
        if (c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    std::string joined;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        joined += (joined.empty() ? "" : " / ") + harmless_text(lines[i]);
    return joined;
}

// How long a command that closed its input is given to end, so that its
// own status and words say why.
constexpr int closing_grace_ms = 1000;

struct PipeSink : PrinterSink {
    std::string command;
    int fd = -1;      // write end of the command's input
    int reader = -1;  // a read end of it taken at the job's end: what it left unread is counted
    pid_t child = -1;
    ChildSaid said;  // its standard error
    ReaderNap nap;
    ReadingPace pace;
    std::size_t taken_total = 0;  // bytes handed to the pipe in this job
    int ended_status = -1;        // the command's wait status when it ended by itself
    bool input_ended = false;     // the job's end was given: the command is waited for

    explicit PipeSink(std::string c) : command(std::move(c)) {}
    ~PipeSink() override { abandon_job(); }

    // Starts the command with its input on a small pipe and its standard
    // error kept; its output goes to /dev/null, because the screen belongs
    // to the program. It leads a process group of its own, so that ending
    // the job ends whatever it started.
    bool start() {
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        const PipedChild started = spawn_piped("/bin/sh", argv, false, true, false);
        if (started.pid < 0) {
            refusal = std::strerror(errno);
            return false;
        }
        refusal.clear();
        child = started.pid;
        fd = started.input;
        reader = started.reader;
        said.fd = started.said;
        said.tail.clear();
        ended_status = -1;
        input_ended = false;
        pace = ReadingPace{};
        taken_total = 0;
        ::fcntl(said.fd, F_SETFL, ::fcntl(said.fd, F_GETFL) | O_NONBLOCK);
        shrink_pipe(fd);
        return true;
    }

    // Closes the pipe and waits for the command; its wait status, or -1
    // when there was no command. `left` gets the bytes it did not read.
    int finish(std::size_t* left = nullptr) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        int status = -1;
        if (child >= 0 || ended_status >= 0) {
            read_child_said(said, true);
            close_child_said(said);
            status = child > 0 ? collect_child(child) : ended_status;
        }
        ended_status = -1;
        child = -1;
        printer_child_group = 0;
        if (left) *left = reader >= 0 ? pipe_unread(reader) : 0;
        close_reader();
        return status;
    }

    // The command failed when it ended with a status other than 0 or by a
    // signal; the job fails with what it said last.
    void check(int status) {
        if (status < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
        std::string line = WIFEXITED(status)
                               ? "The print command ended with status " + std::to_string(WEXITSTATUS(status))
                               : "The print command was ended by signal " + std::to_string(WTERMSIG(status));
        const std::string last = last_lines(said.tail);
        throw printer_failure(last.empty() ? line : line + ": " + last);
    }

    bool begin_job() override {
        abandon_job();
        return start();
    }

    void close_reader() {
        if (reader >= 0) ::close(reader);
        reader = -1;
    }

    // A command that closes its input, whether it quits or lives on,
    // breaks the pipe: the write fails with EPIPE and the job fails at
    // once, by the command's status when it has ended.
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        if (fd < 0) {
            refused = true;
            return 0;
        }
        read_child_said(said, false);
        const std::size_t taken = write_now(fd, data, n, refused);
        if (refused && errno == EPIPE) input_closed();
        taken_total += taken;
        refusal = refused ? std::strerror(errno) : "";
        // A full pipe with nobody left to read it: the command failed.
        if (taken < n && !refused && collected()) {
            check(finish());
            ended_early();
        }
        return taken;
    }

    // Nobody reads the command's input any more while bytes are still to
    // come. A command that closed it to end is given a moment to do so,
    // so that its status and last words say why; one that lives on is
    // told apart, and ended with the job.
    [[noreturn]] void input_closed() {
        wait_child_end(child, closing_grace_ms);
        read_child_said(said, false);
        if (collected()) {
            check(finish());
            ended_early();
        }
        const std::string last = last_lines(said.tail);
        throw printer_failure("The print command closed its input before it had read everything" +
                              (last.empty() ? std::string() : ": " + last));
    }

    [[noreturn]] void ended_early() {
        const std::string last = last_lines(said.tail);
        throw printer_failure("The print command ended before it had read everything" +
                              (last.empty() ? std::string() : ": " + last));
    }

    // Also follows the pace the command reads at, which sets how much may
    // be ahead of it.
    std::size_t unread() override {
        if (fd < 0) return 0;
        const std::size_t waiting = pipe_unread(fd);
        const std::size_t before = pace.limit;
        note_reading(pace, taken_total - waiting, steady_clock_ms());
        if (pace.limit > before) grow_pipe(fd, pace.limit);
        return waiting;
    }

    // True when the command has ended (collected here, its status kept);
    // false while it runs or when there is none.
    bool collected() { return child_has_ended(child, ended_status); }

    // The command gets the end of its input, and the job's end waits for
    // it in slices, reading the keyboard between them, instead of at once
    // and for as long as it takes: a command that has read everything but
    // never ends (a filter writing to a printer that is off) does not
    // respond and can be abandoned.
    bool finished() override {
        if (!input_ended) {
            if (fd >= 0 && reader_gone(fd) && pipe_unread(fd) > 0) input_closed();
            close_reader();
            if (fd >= 0) reader = open_read_end(fd);
            if (fd >= 0) ::close(fd);
            fd = -1;
            input_ended = true;
        }
        read_child_said(said, false);
        return child <= 0 || collected();
    }

    void wait_for_room(int ms) override {
        if (input_ended) {
            // The end of the job: a nap, then the port asks again.
            ::poll(nullptr, 0, std::min(ms, 20));
            return;
        }
        if (fd >= 0 && reader_gone(fd)) input_closed();
        if (fd >= 0) wait_for_reader(fd, nap, ms);
        read_child_said(said, false);
        // A command that ended while the job goes on.
        if (!collected()) return;
        // Bytes are still to come: whatever its status, the command failed.
        check(finish());
        ended_early();
    }

    std::size_t ahead_limit() const override { return pace.limit; }
    bool feeds_printer() const override { return true; }

    // A command that ended with status 0 but left bytes unread (`true`, a
    // filter that stopped early) did not print the job, however small it
    // was.
    std::string end_job() override {
        std::size_t left = 0;
        check(finish(&left));
        if (left > 0) ended_early();
        return {};
    }

    // The command's group is ended before its input is closed, so that it
    // never takes the end of its input for the end of a whole job.
    void abandon_job() override {
        if (child > 0) end_child_group(child);
        child = -1;
        printer_child_group = 0;
        if (fd >= 0) ::close(fd);
        fd = -1;
        close_reader();
        close_child_said(said);
    }
};

}  // namespace

std::unique_ptr<PrinterSink> make_pipe_sink(std::string command) {
    return std::make_unique<PipeSink>(std::move(command));
}

}  // namespace tv
