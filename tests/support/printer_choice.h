// Chooses the printer's destination as TORVEL_PRINTER names it, the
// environment left as it was.
#pragma once

#include <string>

#include "printerport/printer_port.h"
#include "support/environment_guard.h"

namespace tvtest {

inline void choose_printer(const std::string& printer) {
    const EnvironmentGuard named("TORVEL_PRINTER", printer);
    tv::choose_printer_from_environment();
}

}  // namespace tvtest
