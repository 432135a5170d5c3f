// The printer twin for tests: the bytes of a job captured, and the text
// records sent beside them, with scripted failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "printerport/printer_port.h"

namespace tv {

// A printer that captures bytes. `accept_limits` scripts failures: each
// entry is how many further bytes the printer takes before it stops
// responding once; after the list is used up it takes everything.
struct CapturePrinter : PrinterSink {
    std::vector<std::uint8_t> bytes;
    std::string text_records;  // the text printed, as the preview gets it
    std::deque<std::size_t> accept_limits;
    int jobs_begun = 0;
    int jobs_ended = 0;
    bool begin_job() override;
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override;
    std::string end_job() override;
    bool feeds_printer() const override { return true; }
    void text(const std::string& record) override { text_records += record; }
};

// Installs a capture printer as the destination; returns it.
CapturePrinter& use_capture_printer();

}  // namespace tv
