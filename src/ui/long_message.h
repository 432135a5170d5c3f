// A message window for a text longer than one row: the closing line of a
// job, a failure told in the printer's own words.
#pragma once

#include <string_view>

namespace tv {

// Shows `utf8` (its letters as the screen's, see utf8_to_cp437) in a window
// of as many rows as it needs, broken at blanks into rows of at most 70
// letters (a word longer than a row is cut where the row ends; past 18 rows
// the last ends in "..."), with "Press a key." below, in the message colour,
// centred. Waits for a key and puts the screen back.
void tell_in_rows(std::string_view utf8);

}  // namespace tv
