// The program's clock, on which the screen's refresh, the printer's stall
// limit and the waits for a key are measured: the system's monotonic
// clock, or in tests a clock that moves only when it is moved (by the test,
// or by the waits of the headless twin).
#pragma once

#include <cstdint>

namespace tv {

struct ManualClock {
    bool on = false;      // false: the system's clock is the program's
    std::int64_t ms = 0;  // the time while on
};
extern ManualClock manual_clock;

// Milliseconds on the program's clock.
std::int64_t now_ms();

// Milliseconds on the system's monotonic clock, whatever the program's
// clock is: for rates measured on the wall clock.
std::int64_t steady_clock_ms();

// Makes a manual clock standing at 0 the program's clock; returns its time
// for the caller to move.
std::int64_t& use_manual_clock();

}  // namespace tv
