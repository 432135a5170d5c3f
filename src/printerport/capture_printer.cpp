// The printer twin that tests drive.
#include "printerport/capture_printer.h"

#include <algorithm>
#include <memory>

namespace tv {

bool CapturePrinter::begin_job() {
    ++jobs_begun;
    return true;
}

// Takes at most what is left of the front limit; a write it cuts short drops that entry. With
// limits {5}, writes of 3 then 4 take 3, then 2 and refuse.
std::size_t CapturePrinter::write(const std::uint8_t* data, std::size_t n, bool& refused) {
    std::size_t taken = n;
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

// Ownership passes to set_printer_sink; the returned reference points into that sink.
CapturePrinter& use_capture_printer() {
    auto printer = std::make_unique<CapturePrinter>();
    CapturePrinter& ref = *printer;
    set_printer_sink(std::move(printer));
    return ref;
}

}  // namespace tv
