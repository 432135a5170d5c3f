// Where the program begins: the start-up sequence that builds the settings
// from the defaults, the profile and the command line, and the
// print-at-once path.
#pragma once

namespace tv {

// Runs the program after main has chosen the terminal or batch backend;
// failures go to the general error handler. Throws ProgramExit to end.
void program_start();

// Builds the settings: defaults, video probe, profile, command line,
// colour defaults.
void startup_sequence();

}  // namespace tv
