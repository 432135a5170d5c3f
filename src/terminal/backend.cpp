// The backend in use, and the quiet backend that stands in while none is
// set (code run with no terminal and nothing installed).
#include "terminal/backend.h"

#include "terminal/keys.h"

namespace tv {

int QuietBackend::read_key() {
    if (!esc_due) return key::none;
    esc_due = false;
    return key::esc;
}

namespace {

QuietBackend stand_in;
Backend* current = nullptr;

}  // namespace

Backend& backend() { return current ? *current : stand_in; }

void set_backend(Backend* b) { current = b; }

}  // namespace tv
