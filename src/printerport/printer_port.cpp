// The printer port: one byte in, one status byte out, as the print run
// expects, while the destination gets blocks as fast as it takes them and
// the program never waits on it for more than a short slice.
#include "printerport/printer_port.h"

#include <algorithm>
#include <deque>

#include "base/program_error.h"
#include "process/clock.h"

namespace tv {

namespace {

// A hand-over at most this often when nothing presses, so a fast
// destination gets blocks rather than a write per pass.
constexpr std::int64_t hand_over_interval_ms = 33;

enum class JobState {
    none,           // no job started: the first byte starts one
    failed_unseen,  // begin_job failed and no byte has reported it yet
    failed,         // begin_job failed and was reported: retried on the next byte
    open,
};

struct Port {
    std::unique_ptr<PrinterSink> sink;
    // The queue: bytes from `head` on are not handed over yet.
    std::string queue;
    std::size_t head = 0;
    // Where each call of send_printer_bytes not yet begun starts, as
    // offsets into `queue` (at or after `head`).
    std::deque<std::size_t> call_starts;
    // Set when the destination refused bytes; reported once, then retried.
    bool refused = false;
    JobState job = JobState::none;
    std::uint8_t status = printer_ready;
    int stall_ms = 15000;
    std::int64_t last_progress_ms = 0;
    std::int64_t last_hand_over_ms = 0;
    // Bytes the printer has taken (handed over and no longer unread).
    std::uint64_t handed = 0;
    std::uint64_t consumed = 0;
};

Port& port() {
    static Port p;
    return p;
}

std::size_t queued(const Port& p) { return p.queue.size() - p.head; }

void reset_queue(Port& p) {
    p.queue.clear();
    p.head = 0;
    p.call_starts.clear();
    p.refused = false;
}

void note_progress(Port& p) { p.last_progress_ms = now_ms(); }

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
    p.handed = p.consumed = 0;
    note_progress(p);
    return true;
}

// Bytes between the program and the paper: queued, and unread in a pipe.
std::size_t ahead(Port& p) { return queued(p) + p.sink->unread(); }

// Hands over what the destination takes now without going past its ahead
// limit; notes progress when the printer took bytes since the last look.
void hand_over(Port& p) {
    p.last_hand_over_ms = now_ms();
    const std::size_t unread = p.sink->unread();
    if (p.handed - unread > p.consumed) {
        p.consumed = p.handed - unread;
        note_progress(p);
    }
    const std::size_t limit = p.sink->ahead_limit();
    const std::size_t room = limit > unread ? limit - unread : 0;
    const std::size_t n = std::min(queued(p), room);
    if (n == 0) return;
    bool refused = false;
    std::size_t taken = p.sink->write(reinterpret_cast<const std::uint8_t*>(p.queue.data()) + p.head, n, refused);
    taken = std::min(taken, n);
    if (taken > 0) {
        p.head += taken;
        p.handed += taken;
        note_progress(p);
        while (!p.call_starts.empty() && p.call_starts.front() < p.head) p.call_starts.pop_front();
        if (queued(p) == 0) {
            p.queue.clear();
            p.head = 0;
        } else if (p.head >= 16384) {
            p.queue.erase(0, p.head);
            for (std::size_t& s : p.call_starts) s -= p.head;
            p.head = 0;
        }
        p.status = sink_status(p);
    }
    if (refused) p.refused = true;
}

// The common step of keeping pace and draining: at most one wait.
PrinterWait wait_until(Port& p, bool (*reached)(Port&), int slice_ms) {
    if (!p.sink) return PrinterWait::not_responding;
    if (p.job != JobState::none && !ensure_job(p)) return PrinterWait::not_responding;
    if (p.job == JobState::none) return PrinterWait::done;
    for (int round = 0;; ++round) {
        const std::int64_t now = now_ms();
        if (!reached(p) || now - p.last_hand_over_ms >= hand_over_interval_ms || now < p.last_hand_over_ms)
            hand_over(p);
        if (p.refused) {
            p.refused = false;
            note_progress(p);  // the retry gets a whole stall limit again
            return PrinterWait::not_responding;
        }
        if (reached(p)) return PrinterWait::done;
        if (now_ms() - p.last_progress_ms >= p.stall_ms) {
            note_progress(p);
            return PrinterWait::not_responding;
        }
        if (round == 1) return PrinterWait::busy;
        p.sink->wait_for_room(slice_ms);
        p.last_hand_over_ms = 0;  // hand over at once after the wait
    }
}

bool within_limit(Port& p) { return ahead(p) <= p.sink->ahead_limit(); }
bool all_handed(Port& p) { return queued(p) == 0 && p.sink->finished(); }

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

std::unique_ptr<PrinterSink> exchange_printer_sink(std::unique_ptr<PrinterSink> sink) {
    Port& p = port();
    if (p.sink && p.job == JobState::open) p.sink->abandon_job();
    p.job = JobState::none;
    std::unique_ptr<PrinterSink> old = std::move(p.sink);
    set_printer_sink(std::move(sink));
    return old;
}

void set_printer_stall_limit(int ms) { port().stall_ms = ms; }

JobPaper job_paper;
int job_pins = 9;

std::string printer_begin_job() {
    Port& p = port();
    reset_queue(p);
    if (!p.sink) return {};
    if (p.job == JobState::open) p.sink->abandon_job();
    p.job = JobState::none;
    if (ensure_job(p)) return {};
    p.job = JobState::failed_unseen;
    p.status = printer_ready;
    const std::string& why = p.sink->refusal;
    return (p.sink->target.empty() ? std::string("Cannot start the print command")
                                   : "Cannot open the printer " + p.sink->target) +
           (why.empty() ? "" : ": " + why);
}

std::uint8_t send_printer_byte(std::uint8_t byte) {
    return send_printer_bytes(&byte, 1) == 1 ? port().status : printer_not_responding;
}

std::size_t send_printer_bytes(const std::uint8_t* data, std::size_t n) {
    Port& p = port();
    if (!p.sink || !ensure_job(p)) return 0;
    if (p.refused) {
        // Reported once here; the retry that follows hands the queue over
        // first.
        p.refused = false;
        note_progress(p);
        return 0;
    }
    if (n == 0) return 0;
    p.call_starts.push_back(p.queue.size());
    p.queue.append(reinterpret_cast<const char*>(data), n);
    if (queued(p) >= p.sink->ahead_limit()) hand_over(p);
    return n;
}

PrinterWait printer_keep_pace(int slice_ms) { return wait_until(port(), within_limit, slice_ms); }

PrinterWait printer_drain(int slice_ms) { return wait_until(port(), all_handed, slice_ms); }

std::uint8_t printer_flush() {
    for (;;) {
        const PrinterWait w = printer_drain(50);
        if (w == PrinterWait::done) return port().status;
        if (w == PrinterWait::not_responding) return printer_not_responding;
    }
}

std::vector<std::string> printer_take_back() {
    Port& p = port();
    std::vector<std::string> calls;
    if (p.call_starts.empty()) return calls;
    for (std::size_t i = 0; i < p.call_starts.size(); ++i) {
        const std::size_t from = p.call_starts[i];
        const std::size_t to = i + 1 < p.call_starts.size() ? p.call_starts[i + 1] : p.queue.size();
        calls.push_back(p.queue.substr(from, to - from));
    }
    p.queue.resize(p.call_starts.front());
    p.call_starts.clear();
    return calls;
}

void send_printer_text(const std::string& record) {
    Port& p = port();
    if (p.sink && p.job == JobState::open) p.sink->text(record);
}

std::string printer_end_job() {
    Port& p = port();
    if (!p.sink || p.job != JobState::open) {
        reset_queue(p);
        p.job = JobState::none;
        return {};
    }
    const bool all_taken = queued(p) == 0;
    reset_queue(p);
    p.job = JobState::none;
    if (!all_taken) {
        // The caller ends a job only after draining; bytes still here would
        // be lost without a word.
        p.sink->abandon_job();
        throw ProgramError(57, 0, "printer output incomplete");
    }
    return p.sink->end_job();
}

std::string printer_refusal() {
    const Port& p = port();
    return p.sink ? p.sink->refusal : std::string();
}

void printer_abandon() {
    Port& p = port();
    reset_queue(p);
    if (p.sink && p.job == JobState::open) p.sink->abandon_job();
    p.job = JobState::none;
}

void reset_printer_port() {
    printer_abandon();
    port() = Port{};
    job_paper = JobPaper{};
    job_pins = 9;
}

}  // namespace tv
