// What the print set-up keeps from one screen to the next, in one record.
// A fresh run starts with the record as it is built here; the tests start
// each case so.
#pragma once

#include "printing/font_file.h"

namespace tv {

struct PrintSetupState {
    // The font dimensions the set-up works with: those of the font read
    // last on the first screen (all 0 before any read).
    FontDims font_dims{0, 0, 0, 0, 0};
};

extern PrintSetupState print_setup_state;

// Puts the record back as a fresh run has it.
void reset_print_setup_state();

}  // namespace tv
