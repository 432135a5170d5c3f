// Everything the font editor keeps from one screen to the next, in one
// record: the font being edited and its letter, the letter as a grid of
// dots, and whether the font form drew its diagram. A fresh run starts
// with the record as it is built here; the tests start each case so.
#pragma once

#include "fontedit/dot_grid.h"
#include "fontedit/font_editing.h"

namespace tv {

struct FontEditorState {
    FontEditing editing;
    DotGrid grid;
    // Whether the diagram of the font form's second screen is drawn: not
    // when F10 left field A straight away.
    bool diagram_shown = false;
};

extern FontEditorState font_editor;

// Puts the record back as a fresh run has it, the font held for editing
// let go.
void reset_font_editor_state();

}  // namespace tv
