// A printer that takes every byte and keeps none: a job is printed to it
// first (the print run's trial pass, the CUPS filter's), so that whatever
// refuses the job (a line too long, a page range beyond its end) does so
// before the destination is opened or a byte reaches the printer.
#pragma once

#include <memory>

#include "printerport/printer_port.h"

namespace tv {

std::unique_ptr<PrinterSink> make_discarding_sink();

}  // namespace tv
