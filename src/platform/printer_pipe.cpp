// A command as the printer: the bytes go to the standard input of
// `/bin/sh -c command` (lpr, a filter, a file redirection).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/printer_port.h"
#include "platform/printer_write.h"

namespace tv {

namespace {

struct PipeSink : PrinterSink {
    std::string command;
    int stall_ms;
    int fd = -1;      // write end of the command's input
    pid_t child = -1;

    PipeSink(std::string c, int stall) : command(std::move(c)), stall_ms(stall) {}
    ~PipeSink() override { stop(false); }

    // Starts the command with its input on a pipe; its output goes to
    // /dev/null, because the screen belongs to the program.
    bool start() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        child = spawn_child("/bin/sh", argv, ends[0], -1, -1);
        ::close(ends[0]);
        if (child < 0) {
            ::close(ends[1]);
            return false;
        }
        fd = ends[1];
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        return true;
    }

    // Closes the pipe and collects the command; its wait status, or -1
    // when there was no command. Without `wait` a command still running
    // is left to finish on its own.
    int stop(bool wait) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (child < 0) return -1;
        int status = 0;
        pid_t got;
        do got = ::waitpid(child, &status, wait ? 0 : WNOHANG);
        while (got < 0 && errno == EINTR);
        child = -1;
        return got > 0 ? status : -1;
    }

    bool begin_job() override {
        stop(true);
        return start();
    }

    std::size_t write(const std::uint8_t* data, std::size_t n) override {
        // A retry after a broken pipe starts the command again.
        if (fd < 0 && !begin_job()) return 0;
        const std::size_t taken = write_with_stall(fd, data, n, stall_ms);
        if (taken < n && errno == EPIPE) stop(true);
        return taken;
    }

    std::string end_job() override {
        const int status = stop(true);
        if (status < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return {};
        if (WIFEXITED(status))
            return "The print command ended with status " + std::to_string(WEXITSTATUS(status)) + ".";
        return "The print command was ended by signal " + std::to_string(WTERMSIG(status)) + ".";
    }

    void abandon_job() override { stop(false); }
};

}  // namespace

std::unique_ptr<PrinterSink> make_pipe_sink(std::string command, int stall_ms) {
    return std::make_unique<PipeSink>(std::move(command), stall_ms);
}

}  // namespace tv
