// Sending bytes to the printer, with the "Printer is not responding"
// dialogue wherever the printer stops taking them.
#pragma once

#include <string_view>

namespace tv {

// Sends bytes one by one, checking the status after each. When the printer
// does not respond, the dialogue waits for Enter (send the same byte
// again) or Esc (end the program).
void send_to_printer(std::string_view bytes);

// Hands every queued byte to the printer, with the same dialogue.
void flush_printer();

// Keeps pace with the printer after a pass of the print head: waits in
// slices of at most `slice_ms` until few bytes are ahead of the paper,
// with the same dialogue. `between` runs after every slice (the print run
// reads the keyboard there); when it returns false the wait ends and so
// does this, with false.
bool keep_pace_with_printer(bool (*between)(), int slice_ms = 50);

// For a job being stopped: takes back the graphics lines that have not
// begun on the printer and sends again everything else that was queued
// with them, so that the paper stands where the job thinks it does and the
// stop shows on paper at once.
void drop_unsent_graphics();

}  // namespace tv
