/*
 * Yields the path of a readable file holding the job: the spooler's file once check_readable_file
 * accepts it, otherwise standard input saved under TMPDIR. Every failure becomes a ProgramExit
 * with status 1 and a message naming the file or folder.
 */
#include "cupsfilter/filter_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/program_error.h"
#include "cupsfilter/standard_input.h"
#include "files/files.h"

namespace tv::cups {

namespace {

[[noreturn]] void refuse(const std::string& reason) { throw ProgramExit{1, reason}; }

// The system's reason a ProgramError carries ("error 70: Permission
// denied"), without its number.
std::string system_reason(const ProgramError& e) {
    const std::string text = e.what();
    // "error 70: Permission denied" gives "Permission denied"; a text without ": " is kept whole.
    const std::size_t colon = text.find(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace

std::string job_input(const std::string& file) {
    if (!file.empty()) {
        // check_readable_file reports an errno value, 0 when the file can be read; each known case
        // gets its own wording.
        switch (const int err = check_readable_file(file)) {
            case 0: return file;
            case ENOENT: refuse("The job's file " + file + " does not exist.");
            case EISDIR: refuse("The job's file " + file + " is a folder, not a file.");
            case ENODEV: refuse("The job's file " + file + " is a device or other special file, not a file.");
            default: refuse("The job's file " + file + " cannot be read: " + std::strerror(err) + ".");
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    try {
        return save_standard_input(folder);
    } catch (const ProgramError& e) {
        refuse("The job cannot be saved for printing in the folder " + folder + " (TMPDIR): " + system_reason(e) + ".");
    }
}

}  // namespace tv::cups
