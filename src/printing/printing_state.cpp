/*
 * Holds the single printing record and restores it for a fresh run.
 */
#include "printing/printing_state.h"

namespace tv {

PrintingState printing_state;

void reset_printing_state() {
    close_text(printing_state.print_file_reader);
    close_font();
    printing_state = PrintingState{};
}

}  // namespace tv
