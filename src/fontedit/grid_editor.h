// The grid editor: one letter of the open font drawn dot by dot on an
// enlarged grid with a blinking cursor, saved back into its record.
#pragma once

namespace tv {

// Edits the letter of font_editor.editing.letter_index until Esc or Enter; F and
// B move to the next or previous letter, P prints a sample and opens the
// editor again.
void grid_editor();

}  // namespace tv
