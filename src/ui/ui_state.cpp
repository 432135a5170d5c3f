/*
 * Holds the one UiState record; a reset swaps in a default-built record.
 */
#include "ui/ui_state.h"

namespace tv {

UiState ui_state;

void reset_ui_state() { ui_state = UiState{}; }

}  // namespace tv
