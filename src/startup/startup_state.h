// Everything the start-up room keeps from one call to the next, in one
// record: the command tail, the profile's file role, and the colours the
// setup screen is editing. A fresh run starts with the record as it is
// built here; the tests start each case so.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/files.h"

namespace tv {

// The setup screen's colours while it is open.
struct SetupScreenColours {
    std::array<std::uint8_t, 6> edited{};  // background, menu, message, cursor, heading, shadow
    std::uint8_t menu_copy = 0;
    std::uint8_t cursor_copy = 0;
};

struct StartupState {
    // The arguments after the program name, leading blanks removed, a-z
    // upper-cased. Set once by main.
    std::string command_tail;
    // The profile role: at most one of these is open at a time.
    TextReader profile_reader;
    OutputFile profile_writer;
    SetupScreenColours setup_colours;
    // What the last reading of the profile refused (a value out of range),
    // one sentence each, to be told once the start-up sequence is done.
    std::vector<std::string> profile_notes;
    // Those of them that printing at once tells at its end, on standard
    // error, as no window may hold it up.
    std::vector<std::string> closing_notes;
};

extern StartupState startup_state;

// Closes the profile and puts the record back as a fresh run has it.
void reset_startup_state();

}  // namespace tv
