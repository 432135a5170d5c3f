// The printer port: bytes go to the printer one at a time, each answered by
// a PC-style status byte (bit 0 time-out, 3 I/O error, 4 selected, 5 out of
// paper, 6 acknowledge, 7 not busy); exactly 1 means "not responding".
//
// Bytes are collected and handed to the destination in large blocks. When
// the destination takes only part of a block, the untaken bytes stay queued
// and the call that found out answers 1 without taking its own byte; the
// caller sends that byte again after the user has corrected the printer,
// and the queued bytes go first. So a retry neither loses nor repeats a
// byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tv {

constexpr std::uint8_t printer_not_responding = 1;
constexpr std::uint8_t printer_ready = 0x90;  // selected, not busy

// Where the bytes of a job go: a device, a file, a command's input, or a
// preview renderer.
struct PrinterSink {
    virtual ~PrinterSink() = default;
    // The file or folder that the destination writes (a device, a file, the
    // preview's PDF file or PNG folder); empty for a command.
    std::string target;
    // Starts a job (a file is created or emptied here). False when the
    // destination cannot be reached now.
    virtual bool begin_job() = 0;
    // Hands over bytes; returns how many were taken. Fewer than `n` means
    // the printer does not respond.
    virtual std::size_t write(const std::uint8_t* data, std::size_t n) = 0;
    // Status byte to report for taken bytes (never 1).
    virtual std::uint8_t status() { return printer_ready; }
    // Ends the job after all bytes were taken; returns a line for the user
    // saying where the output is, or empty.
    virtual std::string end_job() = 0;
    // Drops the job without ending it properly (the program is ending):
    // resources are released and nothing more is written.
    virtual void abandon_job() {}
};

// The destination chosen by TORVEL_PRINTER (see printer_destination.cpp).
void set_printer_sink(std::unique_ptr<PrinterSink> sink);
PrinterSink* printer_sink();

// Starts a job on the destination (opens it lazily on the first byte too).
void printer_begin_job();
// Sends one byte; returns the status byte.
std::uint8_t send_printer_byte(std::uint8_t byte);
// Sends bytes as send_printer_byte would, one after another, without a
// call per byte; returns how many were taken. Fewer than `n` means the byte
// at that index was answered with "not responding" and was not taken.
std::size_t send_printer_bytes(const std::uint8_t* data, std::size_t n);
// Hands every queued byte over; returns the status (1 when some stay
// queued because the printer does not respond).
std::uint8_t printer_flush();
// Ends the job: the caller has flushed. Returns the sink's closing line.
std::string printer_end_job();
// Drops queued bytes and forgets the job (the program is ending).
void printer_abandon();

// The destinations. Each starts its job in begin_job, so a sink can be made
// before the destination is reachable.
//
// A printer device such as /dev/usb/lp0: opened without blocking at each
// job; a printer that takes no byte for `stall_ms` does not respond.
std::unique_ptr<PrinterSink> make_device_sink(std::string path, int stall_ms = 15000);
// A regular file, created or emptied at the start of each job.
std::unique_ptr<PrinterSink> make_file_sink(std::string path);
// The standard input of `/bin/sh -c command`, started at each job (and
// again when a retry follows a broken pipe).
std::unique_ptr<PrinterSink> make_pipe_sink(std::string command, int stall_ms = 15000);
// The preview: a PDF file, or a folder of PNG files, one per sheet, on the
// paper size of the settings at the start of each job.
std::unique_ptr<PrinterSink> make_preview_sink(bool png, std::string path);

// Sets the destination from the environment variable TORVEL_PRINTER:
// "|command" a command's input, "pdf:FILE" or "png:FOLDER" the preview, a
// character device (or any name under /dev/) the printer itself, any other
// name a file. Unset or empty: "pdf:TORVEL.PDF" in the current folder.
void choose_printer_from_environment();

}  // namespace tv
