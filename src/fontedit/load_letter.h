// Loading another letter of the font over the one being edited: its dots
// are added to the grid, so a similar letter can serve as a start.
#pragma once

#include <cstdint>
#include <vector>

namespace tv {

// Asks for the letter to load; true when its dots were added to `dots`
// (W x H of the open font). The screen under the window is restored.
bool load_letter_over(std::vector<std::uint8_t>& dots);

// The next (step 1) or previous (step -1) letter index from `index`
// whose code has a record, wrapping from 222 to 1 and back.
int next_loadable(int index, int step, int highest_code);

}  // namespace tv
