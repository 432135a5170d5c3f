#include "printsetup/print_setup.h"

#include "platform/screen.h"

namespace tv {

// The forms are not here yet: the choice is refused.
void print_setup() { beep(); }

}  // namespace tv
