// A file as the printer: the job's bytes, as a printer would get them.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/printer_port.h"

namespace tv {

namespace {

struct FileSink : PrinterSink {
    std::string path;
    int fd = -1;

    explicit FileSink(std::string p) : path(std::move(p)) {}
    ~FileSink() override { close_file(); }

    void close_file() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    bool begin_job() override {
        close_file();
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
        return fd >= 0;
    }

    // A failed write (a full disk) is a printer that does not respond: the
    // user can make room and go on from the byte that was refused.
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        std::size_t done = 0;
        while (fd >= 0 && done < n) {
            const ssize_t put = ::write(fd, data + done, n - done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) refusal = std::strerror(errno);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        refused = done < n;
        if (!refused) refusal.clear();
        return done;
    }

    std::string end_job() override {
        const int was = fd;
        fd = -1;
        if (was >= 0 && ::close(was) != 0 && errno != EINTR) throw_errno(errno);
        return "Printer output written to " + path + ".";
    }

    void abandon_job() override { close_file(); }
};

}  // namespace

std::unique_ptr<PrinterSink> make_file_sink(std::string path) {
    return std::make_unique<FileSink>(std::move(path));
}

}  // namespace tv
