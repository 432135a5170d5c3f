// The explanation shown before an existing font is given another letter
// size, and the question whether to go on.
#pragma once

namespace tv {

// Shows the explanation; true when the user pressed Enter.
bool resize_confirmed();

}  // namespace tv
