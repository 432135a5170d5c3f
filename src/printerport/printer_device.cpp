// The printer itself, through a character device such as /dev/usb/lp0, or
// a FIFO that a spooler or another program reads.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "printerport/printer_port.h"
#include "printerport/printer_write.h"

namespace tv {

namespace {

bool is_socket(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A stream socket that a print server listens on, connected without
// waiting; -1 with errno set when nobody listens there.
int connect_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EINPROGRESS ||
        errno == EAGAIN)
        return fd;
    const int err = errno;
    ::close(fd);
    // ENXIO is kept for a printer that is there but not ready.
    errno = err == ENXIO ? ECONNREFUSED : err;
    return -1;
}

struct DeviceSink : PrinterSink {
    std::string path;
    int fd = -1;
    ReaderNap nap;

    explicit DeviceSink(std::string p) : path(std::move(p)) { target = path; }
    ~DeviceSink() override { close_device(); }

    void close_device() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // Never blocking on open: a printer that is off, or a FIFO nobody
    // reads yet, must not hang the program. Such a destination (ENXIO) is
    // opened again while the port waits for it; any other failure is
    // refused. True when open or waited for.
    bool open_device(bool& refused) {
        refused = false;
        if (fd >= 0) return true;
        fd = is_socket(path) ? connect_socket(path) : ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            shrink_pipe(fd);
            return true;
        }
        // ENXIO is waited for; the reason a write was refused before it
        // (a reader that left: "Broken pipe") stays the reason told.
        refused = errno != ENXIO;
        if (refused) refusal = std::strerror(errno);
        return false;
    }

    // A device that is not there (ENOENT, ENODEV) or may not be written
    // cannot be opened; one that is there but not ready yet (ENXIO) is
    // waited for.
    bool begin_job() override {
        close_device();
        refusal.clear();
        bool refused = false;
        open_device(refused);
        return !refused;
    }

    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        if (!open_device(refused)) return 0;
        // EIO (off line), ENOSPC (out of paper) or any other error is
        // refused. The device stays open for the retry (closing it may drop
        // bytes the driver still holds) unless it is gone: a printer
        // unplugged and plugged in again is a new device, and a FIFO whose
        // reader left needs a new reader.
        const std::size_t taken = write_now(fd, data, n, refused);
        refusal = refused ? std::strerror(errno) : "";
        if (refused && (errno == ENODEV || errno == ENXIO || errno == EPIPE)) close_device();
        return taken;
    }

    // A FIFO whose reader has left keeps what it did not read. Counted as
    // unread, bytes that fill the share allowed ahead would hold back the
    // write that finds the reader gone ("Broken pipe"), and the printer
    // would only stall; so once nobody reads, nothing is unread.
    std::size_t unread() override {
        if (fd < 0) return 0;
        const std::size_t waiting = pipe_unread(fd);
        if (waiting < paced_ahead_limit) return waiting;
        pollfd p{fd, POLLOUT, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLERR) ? 0 : waiting;
    }

    void wait_for_room(int ms) override {
        if (fd >= 0) wait_for_reader(fd, nap, ms);
        else ::poll(nullptr, 0, ms);  // until the next attempt to open
    }

    std::size_t ahead_limit() const override { return paced_ahead_limit; }
    bool feeds_printer() const override { return true; }

    // The port's status register as the driver reads it, turned into the
    // PC's status byte: acknowledge and error are active low on the wire.
    std::uint8_t status() override {
        int reg = 0;
        if (fd < 0 || ::ioctl(fd, LPGETSTATUS, &reg) != 0) return printer_ready;
        return static_cast<std::uint8_t>((reg & 0xF8) ^ 0x48);
    }

    std::string end_job() override {
        close_device();
        return {};
    }

    void abandon_job() override { close_device(); }
};

}  // namespace

std::unique_ptr<PrinterSink> make_device_sink(std::string path) {
    return std::make_unique<DeviceSink>(std::move(path));
}

}  // namespace tv
