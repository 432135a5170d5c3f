/*
 * Holds the set-up's one shared record and resets it to fresh.
 */
#include "printsetup/print_setup_state.h"

namespace tv {

PrintSetupState print_setup_state;

void reset_print_setup_state() { print_setup_state = PrintSetupState{}; }

}  // namespace tv
