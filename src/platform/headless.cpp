// The headless twin of the terminal and the printer that tests drive.
#include "platform/headless.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/screen.h"

namespace tv {

void HeadlessBackend::present(const Screen&) { ++presents; }

int HeadlessBackend::read_key() {
    // Script entries equal to headless_action are consumed here, each running the action (when one
    // is set), so an action never reaches the program as a key.
    while (!keys.empty() && keys.front() == headless_action) {
        keys.pop_front();
        if (action) action();
    }
    // An empty script gives 0 here; only wait_for_input throws KeysRanOut.
    if (keys.empty()) return 0;
    int code = keys.front();
    keys.pop_front();
    return code;
}

void HeadlessBackend::wait_for_input(int ms) {
    // The clock moves even when the wait then throws.
    clock_ms += ms;
    if (keys.empty()) throw KeysRanOut{};
}

void HeadlessBackend::bell() { ++beeps; }

std::int64_t HeadlessBackend::now_ms() { return clock_ms; }

void HeadlessBackend::note(std::string_view line) { notes.emplace_back(line); }

HeadlessBackend& use_headless() {
    static HeadlessBackend twin;
    // Every call resets the one static twin in place, so references returned earlier see the fresh
    // state.
    twin = HeadlessBackend{};
    set_backend(&twin);
    screen = Screen{};  // blank cells in attribute 7
    output_row = 1;
    output_col = 1;
    reset_present_clock();
    return twin;
}

std::string screen_row_text(int row) {
    const auto& cells = screen.cells[row - 1];
    std::string text(screen_cols, ' ');
    for (int c = 0; c < screen_cols; ++c) text[c] = static_cast<char>(cells[c].ch);
    return text;
}

std::uint8_t screen_attr(int row, int col) { return screen.cells[row - 1][col - 1].attr; }

bool CapturePrinter::begin_job() {
    ++jobs_begun;
    return true;
}

std::size_t CapturePrinter::write(const std::uint8_t* data, std::size_t n, bool& refused) {
    std::size_t taken = n;
    // Example: limits {5}, a write of 8 takes 5, refuses, and drops that entry; a write of 3 would
    // leave 2 in it.
    if (!accept_limits.empty()) {
        std::size_t& limit = accept_limits.front();
        taken = std::min(n, limit);
        limit -= taken;
        if (taken < n) accept_limits.pop_front();
    }
    bytes.insert(bytes.end(), data, data + taken);
    refused = taken < n;
    return taken;
}

std::string CapturePrinter::end_job() {
    ++jobs_ended;
    return {};
}

CapturePrinter& use_capture_printer() {
    // The returned reference points into the object handed over, so it lives only as long as that
    // object is kept.
    auto printer = std::make_unique<CapturePrinter>();
    CapturePrinter& ref = *printer;
    set_printer_sink(std::move(printer));
    return ref;
}

}  // namespace tv
