// A job printed for a printer of either kind, for comparing the two: the
// shipped files read from the source tree, and the stream the print run
// sends for a job in a shipped font.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/settings.h"
#include "printerport/capture_printer.h"
#include "printing/print_run.h"
#include "printing/printing_state.h"
#include "support/batch_print.h"
#include "support/temp_dir.h"

namespace tvtest {

// A file of the source tree, whole.
inline std::string shipped(const std::string& path) {
    std::ifstream in(std::string(TORVEL_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream of the job `text` in `font` (a shipped one), the settings of
// the batch tests changed by `change`, for a printer of `kind`; the job
// must print.
inline std::string kind_stream(const std::string& font, const std::string& text, const std::function<void()>& change,
                               tv::Settings::PrinterKind kind) {
    tv::CapturePrinter& printer = tv::use_capture_printer();
    use_batch_print_settings();
    write_file("T.FNT", shipped("fonts/" + font + ".FNT"));
    write_file("R.PRN", text);
    change();
    tv::settings.printer_kind = kind;
    tv::reset_printing_state();
    const tv::PrintResult result = tv::print_without_prompt();
    EXPECT_EQ(result.outcome, tv::PrintOutcome::printed);
    return std::string(printer.bytes.begin(), printer.bytes.end());
}

}  // namespace tvtest
