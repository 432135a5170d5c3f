// The printer port: one byte in, one status byte out, as the print run
// expects, while the destination gets large blocks instead of a system
// call per byte.
#include "platform/printer_port.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/program_error.h"

namespace tv {

namespace {

constexpr std::size_t queue_size = 64 * 1024;

enum class JobState {
    none,            // no job started: the first byte starts one
    failed_unseen,   // begin_job failed and no byte has reported it yet
    failed,          // begin_job failed and was reported: retried on the next byte
    open,
};

struct Port {
    std::unique_ptr<PrinterSink> sink;
    std::array<std::uint8_t, queue_size> queue;
    std::size_t queued = 0;
    // Set when the destination left bytes untaken: the next byte waits
    // until they are all taken.
    bool stalled = false;
    JobState job = JobState::none;
    std::uint8_t status = printer_ready;
};

Port& port() {
    static Port p;
    return p;
}

void reset_queue(Port& p) {
    p.queued = 0;
    p.stalled = false;
}

std::uint8_t sink_status(Port& p) {
    const std::uint8_t s = p.sink->status();
    return s == printer_not_responding ? printer_ready : s;
}

// Starts the job when it has not started; false when it cannot start now.
bool ensure_job(Port& p) {
    if (p.job == JobState::open) return true;
    if (p.job == JobState::failed_unseen) {
        p.job = JobState::failed;
        return false;
    }
    if (!p.sink->begin_job()) {
        p.job = JobState::failed;
        return false;
    }
    p.job = JobState::open;
    p.status = sink_status(p);
    return true;
}

// Hands every queued byte to the destination; false when some stay.
bool drain(Port& p) {
    if (p.queued == 0) return true;
    std::size_t taken = p.sink->write(p.queue.data(), p.queued);
    if (taken > p.queued) taken = p.queued;
    if (taken > 0) std::memmove(p.queue.data(), p.queue.data() + taken, p.queued - taken);
    p.queued -= taken;
    if (p.queued > 0) {
        p.stalled = true;
        return false;
    }
    p.stalled = false;
    p.status = sink_status(p);
    return true;
}

}  // namespace

void set_printer_sink(std::unique_ptr<PrinterSink> sink) {
    Port& p = port();
    if (p.sink && p.job == JobState::open) p.sink->abandon_job();
    p.sink = std::move(sink);
    reset_queue(p);
    p.job = JobState::none;
    p.status = printer_ready;
}

PrinterSink* printer_sink() { return port().sink.get(); }

void printer_begin_job() {
    Port& p = port();
    reset_queue(p);
    if (!p.sink) return;
    if (p.job == JobState::open) p.sink->abandon_job();
    p.job = p.sink->begin_job() ? JobState::open : JobState::failed_unseen;
    p.status = p.job == JobState::open ? sink_status(p) : printer_ready;
}

std::uint8_t send_printer_byte(std::uint8_t byte) {
    Port& p = port();
    if (!p.sink || !ensure_job(p)) return printer_not_responding;
    if (p.stalled && !drain(p)) return printer_not_responding;
    if (p.queued == queue_size && !drain(p)) return printer_not_responding;
    p.queue[p.queued++] = byte;
    return p.status;
}

std::size_t send_printer_bytes(const std::uint8_t* data, std::size_t n) {
    Port& p = port();
    std::size_t sent = 0;
    while (sent < n) {
        if (p.queued == queue_size || p.stalled || p.job != JobState::open) {
            // The slow path settles starting, draining and refusals exactly
            // as a single byte would.
            if (send_printer_byte(data[sent]) == printer_not_responding) return sent;
            ++sent;
            continue;
        }
        const std::size_t room = std::min(queue_size - p.queued, n - sent);
        std::memcpy(p.queue.data() + p.queued, data + sent, room);
        p.queued += room;
        sent += room;
    }
    return sent;
}

std::uint8_t printer_flush() {
    Port& p = port();
    if (!p.sink) return printer_not_responding;
    // A job that could not start is reported and retried here too, so an
    // empty job does not pass for a printed one.
    if (p.job != JobState::none && !ensure_job(p)) return printer_not_responding;
    if (!drain(p)) return printer_not_responding;
    return p.status;
}

std::string printer_end_job() {
    Port& p = port();
    if (!p.sink || p.job != JobState::open) {
        reset_queue(p);
        p.job = JobState::none;
        return {};
    }
    const bool all_taken = drain(p);
    reset_queue(p);
    p.job = JobState::none;
    if (!all_taken) {
        // The caller ends a job only after a successful flush; bytes still
        // here would be lost without a word.
        p.sink->abandon_job();
        throw ProgramError(57, 0, "printer output incomplete");
    }
    return p.sink->end_job();
}

void printer_abandon() {
    Port& p = port();
    reset_queue(p);
    if (p.sink && p.job == JobState::open) p.sink->abandon_job();
    p.job = JobState::none;
}

}  // namespace tv
