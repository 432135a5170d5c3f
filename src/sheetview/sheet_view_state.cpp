/*
 * Holds the one sheet view record; resetting it restores every default.
 */
#include "sheetview/sheet_view_state.h"

namespace tv {

SheetViewState sheet_view_state;

void reset_sheet_view_state() { sheet_view_state = SheetViewState{}; }

}  // namespace tv
