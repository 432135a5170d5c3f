// The letter chooser: every editable letter of the font in one grid; the
// highlight moves with the cursor keys or to a typed character.
#pragma once

namespace tv {

// Shows the chooser on font_editor.editing.letter_index. True when Enter chose the
// letter to edit (the index is set); false for Esc (all files closed).
bool letter_chooser();

// The letter index after a movement key, or 0 for a key that is not one.
int chooser_step(int index, int key);

}  // namespace tv
