#include "printing/error_messages.h"

#include <new>
#include <stdexcept>

#include "platform/files.h"

namespace tv {

std::string error_message(int code, int location, const std::string& reason) {
    switch (code) {
        case 7: return "Insufficient memory to run Tor-Vel.";
        case 14:
            // At a line of the print file: that line is too long.
            if (location > 0)
                return "Line " + std::to_string(location) + " is too long to print (over " +
                       std::to_string(max_line_length) + " letters). Press a key.";
            return "The page is too large to print with Tor-Vel. Press a key.";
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

ProgramError error_for_exception(const std::exception& e) {
    if (const auto* program = dynamic_cast<const ProgramError*>(&e)) return *program;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return ProgramError(7);
    if (dynamic_cast<const std::length_error*>(&e) || dynamic_cast<const std::out_of_range*>(&e))
        return ProgramError(9);
    if (dynamic_cast<const std::overflow_error*>(&e) || dynamic_cast<const std::underflow_error*>(&e) ||
        dynamic_cast<const std::range_error*>(&e))
        return ProgramError(6);
    return ProgramError(5);
}

}  // namespace tv
