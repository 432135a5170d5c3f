/*
 * A sink whose writes report every byte taken and none refused, and which reports keeping nothing;
 * make_discarding_sink returns a new one on each call.
 */
#include "printerport/discarding_sink.h"

namespace tv {

namespace {

struct DiscardingSink : PrinterSink {
    bool begin_job() override { return true; }
    std::size_t write(const std::uint8_t*, std::size_t n, bool& refused) override {
        refused = false;
        return n;
    }
    bool keeps_nothing() const override { return true; }
    std::string end_job() override { return {}; }
};

}  // namespace

std::unique_ptr<PrinterSink> make_discarding_sink() { return std::make_unique<DiscardingSink>(); }

}  // namespace tv
