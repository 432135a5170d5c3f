// The backend in use, and the quiet backend that stands in while none is
// set (code run with no terminal and nothing installed).
#include "platform/backend.h"

#include <chrono>

#include "platform/keys.h"

namespace tv {

int QuietBackend::read_key() {
    if (!esc_due) return key::none;
    esc_due = false;
    return key::esc;
}

std::int64_t QuietBackend::steady_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

QuietBackend stand_in;
Backend* current = nullptr;

}  // namespace

Backend& backend() { return current ? *current : stand_in; }

void set_backend(Backend* b) { current = b; }

}  // namespace tv
