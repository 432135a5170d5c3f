// How the program meets the outside world: a terminal when standard input
// and output both are one, batch use otherwise. main picks the backend and
// calls shutdown_backend on every way out.
#pragma once

namespace tv {

bool stdio_is_terminal();

// True when the terminal on standard output can place the cursor (so the
// screen can be drawn): false for TERM=dumb or a TERM with no description.
bool terminal_can_draw();

// Opens the terminal (curses), sets the screen model's `video_mode` (7
// when the terminal shows no colours or NO_COLOR is set, else 3), prepares
// the terminal's part of ending on a signal (fatal_signals.h), and makes
// the terminal backend the one in use. A terminal that cannot be used (no
// description, or no cursor addressing) ends the program: ProgramExit with
// status 1 and the line that says why.
void install_terminal_backend();

// Makes the batch backend the one in use: nothing is drawn, no key is
// ever waiting except the Esc that a wait for a key takes, and notes go to
// standard error.
void install_batch_backend();

// Restores the terminal when the terminal backend is open; safe to call
// any number of times and from any way out of the program.
void shutdown_backend();

}  // namespace tv
