#include "fontedit/font_editor_state.h"

namespace tv {

FontEditorState font_editor;

void reset_font_editor_state() { font_editor = FontEditorState{}; }

}  // namespace tv
