// The printer port: bytes go to the printer one at a time, each answered by
// a PC-style status byte (bit 0 time-out, 3 I/O error, 4 selected, 5 out of
// paper, 6 acknowledge, 7 not busy); exactly 1 means "not responding".
//
// Bytes are queued and handed to the destination without ever waiting on
// it: the program stays with the screen and the keyboard however slowly
// the printer takes them. The caller keeps pace with the printer after
// each pass of the print head (printer_keep_pace) and at the end of a job
// (printer_drain), each call waiting at most a short slice, so that only a
// bounded number of bytes is ever ahead of the paper: a pause or a stop
// shows on paper within about two seconds even at 1,500 bytes a second.
//
// A destination that refuses bytes (a full disk, a printer off line, a
// command that quit) or takes none for the stall limit (15 seconds) does
// not respond. The refused bytes stay queued; the caller answers the user
// and tries again, and the queued bytes go first. So a retry neither loses
// nor repeats a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

constexpr std::uint8_t printer_not_responding = 1;
constexpr std::uint8_t printer_ready = 0x90;  // selected, not busy

// Bytes allowed ahead of a printer that may be slow (queued plus those in
// a pipe): about two seconds at 1,500 bytes a second.
constexpr std::size_t paced_ahead_limit = 3000;
// Bytes a destination that never keeps the program waiting (a file, the
// preview) gets at a time.
constexpr std::size_t fast_ahead_limit = 64 * 1024;

// Where the bytes of a job go: a device, a file, a command's input, or a
// preview renderer.
struct PrinterSink {
    virtual ~PrinterSink() = default;
    // The file or folder that the destination writes (a device, a file, the
    // preview's PDF file or PNG folder), set when the sink is made; empty
    // for a command.
    std::string target;
    // True when the destination is the program's own standard output
    // (printer_is_standard_output).
    bool is_standard_output = false;
    // Starts a job. False when the destination cannot be opened at all (a
    // folder that does not exist, a folder, a device that is not there),
    // with the system's reason in `refusal`.
    virtual bool begin_job() = 0;
    // Hands over what the destination takes now, without waiting; returns
    // the count. `refused` is set when a short count is a failure the user
    // must correct, and left clear when the destination is only busy.
    virtual std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) = 0;
    // Bytes handed over that the printer has not taken yet (in a pipe).
    virtual std::size_t unread() { return 0; }
    // Waits at most `ms` for the destination to take more bytes.
    virtual void wait_for_room(int ms) { (void)ms; }
    // Asked, without waiting, once every byte of a job was handed over:
    // true when the destination has finished with them (a command is given
    // the end of its input here and has ended). Until then the job's end
    // waits in slices through wait_for_room, and a destination that never
    // finishes does not respond.
    virtual bool finished() { return true; }
    // How many bytes may be ahead of the printer.
    virtual std::size_t ahead_limit() const { return fast_ahead_limit; }
    // True when the bytes reach a printer (a device, a FIFO, a command,
    // standard output), which would take the next job's first bytes for
    // the rest of a command cut short: a job that fails or is ended by a
    // signal once printing began first finishes the command under way and
    // feeds the sheet out (printing/stream_end.h). A file or a preview
    // holds a whole job or none instead.
    virtual bool feeds_printer() const { return false; }
    // True when the destination keeps nothing (printerport/discarding_sink.h).
    virtual bool keeps_nothing() const { return false; }
    // Status byte to report for taken bytes (never 1).
    virtual std::uint8_t status() { return printer_ready; }
    // Why the destination last refused bytes, as the system said it ("No
    // space left on device"); empty when it only stalled.
    std::string refusal;
    // Ends the job after all bytes were taken; returns a line for the user
    // saying where the output is, or empty. Throws ProgramError when the
    // destination reports that the job failed.
    virtual std::string end_job() = 0;
    // Drops the job without ending it properly (the program is ending):
    // resources are released, a command is ended, nothing more is written.
    virtual void abandon_job() {}
    // Takes a record of the text the job prints (preview/text_layer.h
    // gives their form), sent before the bytes that print it, for a
    // destination that shows the text (the preview); the others pass it by.
    virtual void text(const std::string& record) { (void)record; }
};

// The destination chosen by TORVEL_PRINTER (see printer_destination.cpp).
void set_printer_sink(std::unique_ptr<PrinterSink> sink);
PrinterSink* printer_sink();
// Puts `sink` in the destination's place and hands back the one that was
// there, its job (if any) abandoned: the print run's trial pass borrows
// the port this way.
std::unique_ptr<PrinterSink> swap_printer_sink(std::unique_ptr<PrinterSink> sink);
// How long a destination may take no byte before it does not respond
// (15 seconds; tests make it short).
void set_printer_stall_limit(int ms);

// The paper of the job, in inches, as the settings give it: set before
// printer_begin_job by whoever starts the job. The preview draws its sheets
// on it (a width of 0 or less is 8.5 inches; a height of 0 or less means
// pages that end by form feed); the other destinations do not need it.
struct JobPaper {
    double width = 8.5;
    double height = 11;
};
extern JobPaper job_paper;
// The pins of the printer the job is written for, 9 or 24, set beside
// `job_paper`: the preview reads the stream as that printer would.
extern int job_pins;

// Starts a job on the destination (opens it lazily on the first byte too).
// While a job is open on a destination that feeds a printer, the ending
// signals are only noted (process/fatal_signals.h, defer_ending_signals);
// when that job ends or is abandoned, a signal noted meanwhile ends the
// program.
// Returns empty when it started, or is there and only waited for (a FIFO
// that has no reader yet); otherwise the line that says why it cannot be
// opened at all, with the system's reason ("Cannot open the printer
// /x/y.bin: No such file or directory"): no retry can help that.
std::string printer_begin_job();
// Sends one byte; returns the status byte.
std::uint8_t send_printer_byte(std::uint8_t byte);
// Sends bytes as send_printer_byte would, one after another, without a
// call per byte; returns how many were taken. Fewer than `n` means the byte
// at that index was answered with "not responding" and was not taken.
// Each call starts a whole printer command or group of commands: a stop
// takes back whole calls only (printer_take_back).
std::size_t send_printer_bytes(const std::uint8_t* data, std::size_t n);

enum class PrinterWait {
    done,            // the goal is reached
    busy,            // a slice has passed; call again after the keyboard
    not_responding,  // refused, or nothing taken for the stall limit
};
// Hands bytes over, waiting at most `slice_ms`, until no more than the
// destination's ahead limit remain between the program and the paper.
PrinterWait printer_keep_pace(int slice_ms);
// Hands bytes over, waiting at most `slice_ms`, until none stays queued.
PrinterWait printer_drain(int slice_ms);
// Hands every queued byte over, waiting as long as that takes; returns the
// status (1 when some stay queued because the printer does not respond).
std::uint8_t printer_flush();
// Takes back the calls of send_printer_bytes not yet begun on the
// destination, whole and in order, for a job that is being stopped. A call
// already partly handed over stays, so no command is cut in half.
std::vector<std::string> printer_take_back();
// Hands a record of the text the job prints to the destination
// (PrinterSink::text), before the bytes that print it are sent.
void send_printer_text(const std::string& record);
// Ends the job: the caller has drained. Returns the sink's closing line.
std::string printer_end_job();
// Why the destination last refused bytes; empty when it did not say.
std::string printer_refusal();
// Drops queued bytes and forgets the job (the program is ending).
void printer_abandon();

// Puts the printer port back as a fresh run has it: the job abandoned, no
// destination, the usual stall limit, the default paper (for tests).
void reset_printer_port();

// The destinations. Each starts its job in begin_job, so a sink can be made
// before the destination is reachable.
//
// A printer device such as /dev/usb/lp0, or a FIFO: opened without
// blocking at each job; one that has no reader yet or takes no byte is
// waited for (the port's stall limit decides when it does not respond).
std::unique_ptr<PrinterSink> make_device_sink(std::string path);
// A file: each job is written under a temporary name of its own in the
// file's folder and renamed over the file at its end, so that the file
// holds one whole job or the job fails with its reason.
std::unique_ptr<PrinterSink> make_file_sink(std::string path);
// The standard input of `/bin/sh -c command`, started at each job (and
// again when a retry follows a broken pipe). A command that ends with a
// status other than 0 or by a signal fails the job, with the last lines
// of its standard error.
std::unique_ptr<PrinterSink> make_pipe_sink(std::string command);
// The preview: a PDF file, or a folder of PNG files, one per sheet, on the
// paper size `job_paper` holds at the start of each job, read as a printer
// of `job_pins` pins, its pages turned
// for viewing (`turn` is kept for the callers that ask), with the job's
// text laid over the PDF's printed letters.
std::unique_ptr<PrinterSink> make_preview_sink(bool png, std::string path, bool turn = false);

// The program's standard output, for a print spooler's filter: written
// as the spooler reads it (a write waits for the reader), never closed.
std::unique_ptr<PrinterSink> make_stdout_sink();

// Sets the destination from the environment variable TORVEL_PRINTER:
// "|command" a command's input, "pdf:FILE" or "png:FOLDER" the preview, a
// character device, a FIFO or a socket the printer itself (and a name
// under /dev/, outside /dev/shm, that does not exist: a device that is not
// there), any other name a file, wherever it lies. Unset or empty: "pdf:TORVEL.PDF" in the current
// folder. TORVEL_PDF_TURN=1 turns the pages of a "pdf:" preview for viewing.
void choose_printer_from_environment();

// True when the destination chosen is the program's own standard output
// (/dev/stdout, /proc/self/fd/1, or any name of the same file): then every
// message of the program goes to standard error, so that none is taken
// into the job.
bool printer_is_standard_output();

}  // namespace tv
