// The printer's part of ending on a signal.
#include "printerport/signal_ending.h"

#include "files/pending_file.h"
#include "printerport/printer_write.h"

namespace tv {

void end_printing_on_signal() {
    // While the command's input is still held open here, it cannot take
    // the end of its input for the end of a whole job.
    const pid_t group = printer_child_group;
    if (group > 0) end_child_group(group);
    remove_partial_pending_file();
}

}  // namespace tv
