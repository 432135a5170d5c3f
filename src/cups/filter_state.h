// Everything the CUPS filter keeps from one call to the next, in one
// record: its backend, and the count of the sheets of the copy under way.
// A fresh run starts with the record as it is built here; the tests start
// each case so.
#pragma once

#include <string_view>

#include "platform/backend.h"

namespace tv::cups {

// The print run's backend in the filter (filter_log.h): draws nothing,
// takes Esc where a key is awaited or the job is cancelled, and writes the
// run's notes into the job's log unless `quiet`.
struct FilterBackend : QuietBackend {
    bool quiet = false;
    int read_key() override;
    void note(std::string_view line) override;
};

struct FilterState {
    FilterBackend backend;
    long copy_start = 0;  // sheets_fed (printing_state.h) when the copy began
    long reported = 0;    // the sheets of the copy reported
};

extern FilterState filter_state;

// Puts the record back as a fresh run has it.
void reset_filter_state();

}  // namespace tv::cups
