#include "fontedit/font_editor_state.h"

namespace tv {

FontEditorState font_editor;

void reset_font_editor_state() {
    // The font held for editing is let go first: its lock and descriptor
    // are not state to forget.
    release_font();
    font_editor = FontEditorState{};
}

}  // namespace tv
