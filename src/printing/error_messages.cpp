/*
 * Turns error codes and failures into the line shown to the user, most of them ending with a
 * request for a key. The three-argument error_message picks the text by code, and the ProgramError
 * overload either defers to it or uses the error's own words. The *_line helpers say why a print
 * file is refused, each passed through fitted, which cuts the start of the shown name to keep the
 * line within a width. error_for_exception maps C++ runtime exceptions onto codes, which
 * error_message then words.
 */
#include "printing/error_messages.h"

#include <new>
#include <stdexcept>

#include "base/settings.h"
#include "files/files.h"

namespace tv {

std::string error_message(int code, int location, const std::string& reason) {
    switch (code) {
        case 7: return "Insufficient memory to run Tor-Vel.";
        case 14:
            // At a line of the print file: that line is too long.
            if (location > 0)
                return "Line " + std::to_string(location) + " is too long to print (over " +
                       std::to_string(max_line_length) + " letters). Press a key.";
            if (location < 0)
                return "Line " + std::to_string(-location) + " of the profile " + profile_name + " is too long (over " +
                       std::to_string(max_line_length) + " bytes). Press a key.";
            return "The page is too large to print with Tor-Vel. Press a key.";
        // Only code 55 shows the reason, so other codes' exception text never reaches the user.
        case 55: return reason + " Press a key.";
        case 61: return "Sorry, the disk is full. Can't save...Press a key.";
        case 67: return "Too many files open...Press a key.";
        case 70:
        case 71: return "Disk not ready or write protected...Correct and press any key.";
        case 64:
        case 68:
        case 75:
        case 76: return "Path was not found. Press a key.";
        default:
            return "Program error has occurred. Error " + std::to_string(code) + " at line " +
                   std::to_string(location) + "...Press any key.";
    }
}

std::string error_message(const ProgramError& error) {
    // An error not told in detail passes its what() only as the reason, which just code 55 uses.
    if (!error.told_in_detail) return error_message(error.code, error.location, error.what());
    std::string said = error.what();
    // For example, "Command failed" becomes "Command failed. Press a key.", and a text already
    // ending in a full stop gets no second one.
    if (!said.ends_with('.')) said += '.';
    return said + " Press a key.";
}

namespace {

// A name and the rest of its line, the start of the name cut ("...") to
// keep the line within `limit` (0: any length).
std::string fitted(const std::string& shown, const std::string& rest, std::size_t limit) {
    if (limit == 0 || shown.size() + rest.size() <= limit) return shown + rest;
    // Three letters go to the "...". With shown at 30 letters, rest at 20 and a limit of 40, keep
    // is 17 and the line is exactly 40. When rest alone leaves no room, keep is 0 and the line
    // still runs past the limit.
    const std::size_t keep = limit > rest.size() + 3 ? limit - rest.size() - 3 : 0;
    return "..." + shown.substr(shown.size() - std::min(keep, shown.size())) + rest;
}

}  // namespace

std::string not_a_file_line(const std::string& path, const std::string& shown, const std::string& after,
                            std::size_t limit) {
    const std::string kind = special_file_kind(path);
    // An empty kind means the path is none of a FIFO, a device or a socket, so there is nothing to
    // say.
    if (kind.empty()) return {};
    return fitted(shown, " is " + kind + ", not a file: copy it to a file first." + after, limit);
}

std::string folder_line(const std::string& shown, const std::string& after, std::size_t limit) {
    return fitted(shown, " is a folder, not a file: name a file in it." + after, limit);
}

std::string several_files_line(const std::string& name, const std::string& shown, const std::string& after,
                               std::size_t limit) {
    if (!name_matches_several(name)) return {};
    return fitted(shown, " matches several files: type its letter case exactly." + after, limit);
}

ProgramError error_for_exception(const std::exception& e) {
    // ProgramError is tried first so that its own code and detail are kept, not mapped as a plain
    // exception.
    if (const auto* program = dynamic_cast<const ProgramError*>(&e)) return *program;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return ProgramError(7);
    if (dynamic_cast<const std::length_error*>(&e) || dynamic_cast<const std::out_of_range*>(&e))
        return ProgramError(9);
    if (dynamic_cast<const std::overflow_error*>(&e) || dynamic_cast<const std::underflow_error*>(&e) ||
        dynamic_cast<const std::range_error*>(&e))
        return ProgramError(6);
    // Any other exception, including other logic_error and runtime_error kinds, becomes 5.
    return ProgramError(5);
}

}  // namespace tv
