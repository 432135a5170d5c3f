// A printer that takes every byte and keeps none: the filter prints a job
// to it first, so that whatever refuses the job (a line too long, a page
// range beyond its end) does so before a byte reaches the printer.
#pragma once

#include <memory>

#include "printerport/printer_port.h"

namespace tv::cups {

std::unique_ptr<PrinterSink> make_discarding_sink();

}  // namespace tv::cups
