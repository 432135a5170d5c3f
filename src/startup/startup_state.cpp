/*
 * Holds the one start-up record; resetting closes the profile before replacing it.
 */
#include "startup/startup_state.h"

#include "startup/profile.h"

namespace tv {

StartupState startup_state;

void reset_startup_state() {
    close_profile();
    startup_state = StartupState{};
}

}  // namespace tv
