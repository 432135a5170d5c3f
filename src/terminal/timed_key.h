// Waiting for a key for a limited time, on the backend's clock (the
// headless twin's clock in tests): what makes a cursor blink.
#pragma once

namespace tv {

// The code of a key pressed within `ms` milliseconds, 0 when none came.
// A clock that goes back ends the wait at once.
int key_within(int ms);

}  // namespace tv
