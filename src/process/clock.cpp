// The program's clock: the system's, or a manual one.
#include "process/clock.h"

#include <chrono>

namespace tv {

ManualClock manual_clock;

std::int64_t steady_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t now_ms() { return manual_clock.on ? manual_clock.ms : steady_clock_ms(); }

std::int64_t& use_manual_clock() {
    manual_clock = ManualClock{true, 0};
    return manual_clock.ms;
}

}  // namespace tv
