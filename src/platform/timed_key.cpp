/*
 * Waits up to `ms` milliseconds for a key and returns its code, or 0 when the time runs out with
 * no key.
 */
#include "platform/timed_key.h"

#include <cstdint>

#include "platform/backend.h"
#include "platform/screen.h"

namespace tv {

int key_within(int ms) {
    const std::int64_t start = backend().now_ms();
    for (;;) {
        if (const int k = poll_key()) return k;
        const std::int64_t now = backend().now_ms();
        // A clock that reads earlier than the start also ends the wait, returning 0.
        if (now < start || now - start >= ms) return 0;
        // Sleeps only for the time still left, so the whole wait stays within `ms`.
        backend().wait_for_input(static_cast<int>(ms - (now - start)));
    }
}

}  // namespace tv
