// How failures and the end of the program travel: as exceptions, to the
// one general error handler and to main, which restores the terminal.
#pragma once

#include <stdexcept>
#include <string>

namespace tv {

// A failure of a file, device, screen or memory operation, carrying the
// program's error code (53 file not found, 61 disk full, 14 page too large,
// ...) and a number for the place where it happened (0 when none is kept).
struct ProgramError : std::runtime_error {
    int code;
    int location;
    // The detail is a whole sentence for the user (a print command's status
    // and what it said last), shown in place of the code's message.
    bool told_in_detail = false;
    ProgramError(int code_, int location_ = 0, const std::string& detail = {})
        : std::runtime_error(detail.empty() ? "error " + std::to_string(code_) : detail),
          code(code_),
          location(location_) {}
};

// The printer failed for a reason it gave in words of its own: a device
// I/O error (57) whose message is `reason`.
inline ProgramError printer_failure(const std::string& reason) {
    ProgramError error(57, 0, reason);
    error.told_in_detail = true;
    return error;
}

// Ends the program: unwinds to main, which restores the terminal, prints
// `message` (when not empty) as a plain line and exits with `status`.
// Thrown by every path that ends the run.
struct ProgramExit {
    int status = 0;
    std::string message;
};

}  // namespace tv
