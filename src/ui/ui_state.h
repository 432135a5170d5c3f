// Everything the ui room keeps from one call to the next, in one record:
// the colours it was handed, the one saved screen area, the file lists and
// the field editor's insert mode. A fresh run starts with the record as it
// is built here; the tests start each case so.
#pragma once

#include "ui/file_picker.h"
#include "ui/ui_colours.h"
#include "ui/windows.h"

namespace tv {

struct UiState {
    UiColours colours;  // as last handed down
    // The one saved area: a save replaces it, a restore consumes it.
    SavedArea saved_area;
    FileList font_list;
    FileList print_file_list;
    // Ins toggles it while a field is edited; every edit ends with it off.
    bool insert_mode = false;
};

extern UiState ui_state;

// Puts the record back as a fresh run has it.
void reset_ui_state();

}  // namespace tv
