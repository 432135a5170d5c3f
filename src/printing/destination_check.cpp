#include "printing/destination_check.h"

#include <cctype>

#include "base/settings.h"
#include "files/files.h"
#include "printerport/printer_port.h"

namespace tv {

namespace {

// True when `name` is one that the preview gives a sheet in its folder:
// SHEET, three digits or more, .PNG.
bool is_sheet_name(std::string_view name) {
    if (!name.starts_with("SHEET") || !name.ends_with(".PNG")) return false;
    const std::string_view digits = name.substr(5, name.size() - 9);
    if (digits.size() < 3) return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// True when the file `path` is a sheet the preview would write into the
// folder `folder`.
bool is_sheet_in(const std::string& folder, const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return is_sheet_name(name) && same_file(folder, parent);
}

}  // namespace

std::string destination_conflict(const std::string& print_file_path, const std::string& font_path) {
    const PrinterSink* sink = printer_sink();
    if (!sink || sink->target.empty()) return {};
    const std::string& target = sink->target;
    // The destination's path is written as it stands; the job's files are
    // found as DOS names are. A folder (the PNG preview's) is written
    // through the names of its sheets.
    const bool folder = is_folder(target);
    const struct {
        std::string path;
        const char* what;
    } files[] = {
        {resolve_path(print_file_path), "the print file"},
        {resolve_path(font_path), "the font file"},
        {resolve_path(profile_name), "the profile"},
    };
    for (const auto& f : files) {
        if (same_file(target, f.path))
            return "The printer destination " + target + " is " + f.what + ". Nothing printed.";
        if (folder && is_sheet_in(target, f.path))
            return "The printer destination " + target + " would write its sheets over " + f.what + " " +
                   f.path.substr(f.path.rfind('/') + 1) + ". Nothing printed.";
    }
    return {};
}

}  // namespace tv
