// The backend in use, and the quiet backend that stands in while none is
// set (code run with no terminal and nothing installed).
#include "terminal/backend.h"

#include "terminal/keys.h"
#include "terminal/terminal_state.h"

namespace tv {

int QuietBackend::read_key() {
    if (!esc_due) return key::none;
    esc_due = false;
    return key::esc;
}

Backend& backend() { return terminal_state.backend ? *terminal_state.backend : terminal_state.stand_in; }

void set_backend(Backend* b) { terminal_state.backend = b; }

}  // namespace tv
