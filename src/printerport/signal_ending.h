// The printer's part of ending the program on a signal (the first part,
// handed to install_fatal_signal_handlers).
#pragma once

namespace tv {

// Ends the print command's process group, then removes the printer file
// being written. Only async-signal-safe calls.
void end_printing_on_signal();

}  // namespace tv
