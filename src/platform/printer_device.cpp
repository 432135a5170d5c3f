// The printer itself, through a character device such as /dev/usb/lp0.
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/printer_port.h"
#include "platform/printer_write.h"

namespace tv {

namespace {

struct DeviceSink : PrinterSink {
    std::string path;
    int stall_ms;
    int fd = -1;

    DeviceSink(std::string p, int stall) : path(std::move(p)), stall_ms(stall) {}
    ~DeviceSink() override { close_device(); }

    void close_device() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    bool begin_job() override {
        close_device();
        // Never blocking on open: a printer that is off must not hang the
        // program, it must be reported as not responding.
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0;
    }

    std::size_t write(const std::uint8_t* data, std::size_t n) override {
        if (fd < 0 && !begin_job()) return 0;
        // A stall, EIO (off line), ENOSPC (out of paper) or any other error
        // stops here. The device stays open for the retry (closing it may
        // drop bytes the driver still holds) unless it is gone: a printer
        // unplugged and plugged in again is a new device.
        const std::size_t taken = write_with_stall(fd, data, n, stall_ms);
        if (taken < n && (errno == ENODEV || errno == ENXIO)) close_device();
        return taken;
    }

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

std::unique_ptr<PrinterSink> make_device_sink(std::string path, int stall_ms) {
    return std::make_unique<DeviceSink>(std::move(path), stall_ms);
}

}  // namespace tv
