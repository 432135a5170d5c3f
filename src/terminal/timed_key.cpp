/*
 * Polls for a key repeatedly, letting the backend wait for input between polls, until a key comes
 * or the time runs out.
 */
#include "terminal/timed_key.h"

#include <cstdint>

#include "process/clock.h"
#include "terminal/backend.h"
#include "terminal/screen.h"

namespace tv {

int key_within(int ms) {
    const std::int64_t start = now_ms();
    for (;;) {
        if (const int k = poll_key()) return k;
        const std::int64_t now = now_ms();
        if (now < start || now - start >= ms) return 0;
        // Only the time still left is passed on, so later rounds never ask for the full `ms`
        // again.
        backend().wait_for_input(static_cast<int>(ms - (now - start)));
    }
}

}  // namespace tv
