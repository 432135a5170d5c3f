#include "printing/destination_check.h"

#include "platform/files.h"
#include "platform/printer_port.h"
#include "startup/profile.h"

namespace tv {

std::string destination_conflict(const std::string& print_file_path, const std::string& font_path) {
    const PrinterSink* sink = printer_sink();
    if (!sink || sink->target.empty()) return {};
    const std::string& target = sink->target;
    // The destination's path is written as it stands; the job's files are
    // found as DOS names are.
    const char* what = same_file(target, resolve_path(print_file_path)) ? "the print file"
                       : same_file(target, resolve_path(font_path))     ? "the font file"
                       : same_file(target, resolve_path(profile_name))  ? "the profile"
                                                                        : nullptr;
    if (!what) return {};
    return "The printer destination " + target + " is " + what + ". Nothing printed.";
}

}  // namespace tv
