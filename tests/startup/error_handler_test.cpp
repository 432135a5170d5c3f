/*
 * Checks how failures turn into program errors and how the general handler reports them.
 * error_for_exception maps each standard exception to a ProgramError whose text is only "error N",
 * while a ProgramError passes through with its own code. general_error_handler then ends the
 * program by throwing ProgramExit with status 1 and a closing line. With the headless backend,
 * that line follows a pause for a key. With a backend that records notes, nothing is noted and the
 * closing line carries the system's detail.
 */
#include "startup/error_handler.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "terminal/headless.h"

namespace tv {
namespace {

TEST(ErrorHandler, RuntimeFailuresGetAProgramCodeAndNeverTheirText) {
    struct Case {
        const std::exception& failure;
        int code;
    };
    // The texts given here must not reach the converted error; only the code chosen from the
    // exception's type does.
    const std::length_error too_long("cannot create std::vector larger than max_size()");
    const std::out_of_range out_of_range("basic_string::substr");
    const std::overflow_error overflow("overflow");
    const std::bad_alloc no_memory;
    const std::logic_error other("logic");
    const ProgramError program(61, 0, "error 61: No space left on device");
    const Case cases[] = {
        {too_long, 9}, {out_of_range, 9}, {overflow, 6}, {no_memory, 7}, {other, 5}, {program, 61},
    };
    for (const Case& c : cases) {
        const ProgramError e = error_for_exception(c.failure);
        EXPECT_EQ(e.code, c.code) << c.failure.what();
        // A ProgramError passed through keeps its own text, so only the converted standard
        // exceptions are held to the bare "error N" form.
        if (&c.failure != &program) {
            EXPECT_EQ(std::string(e.what()), "error " + std::to_string(c.code));
        }
    }

    // The handler pauses for a key before it ends, and this one scripted key lets it go on to the
    // exit.
    use_headless().keys = {'x'};
    apply_colour_defaults();
    try {
        general_error_handler(error_for_exception(too_long));
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.message, "Program error has occurred. Error 9 at line 0...Press any key.");
    }
}

TEST(ErrorHandler, ALineTooLongIsNamed) {
    EXPECT_EQ(error_message(14, 3), "Line 3 is too long to print (over 32767 letters). Press a key.");
    // Location 0 names no line, so the message speaks of the whole page instead.
    EXPECT_EQ(error_message(14, 0), "The page is too large to print with Tor-Vel. Press a key.");
}

// Batch use: the failure is told once, as the closing line with the
// system's detail, not also as the window's line without it.
TEST(ErrorHandler, WithoutATerminalTheFailureIsToldOnceWithItsDetail) {
    struct Recording : QuietBackend {
        std::vector<std::string> notes;
        void note(std::string_view line) override { notes.emplace_back(line); }
    } batch;
    set_backend(&batch);
    apply_colour_defaults();
    struct Case {
        ProgramError error;
        std::string closing;
    } cases[] = {
        {ProgramError(57, 0, "The print command ended with status 3"),
         "Program error has occurred. Error 57 at line 0. (The print command ended with status 3)"},
        {printer_failure("The print command ended with status 1: lp: printer not found"),
         "The print command ended with status 1: lp: printer not found."},
        {ProgramError(61), "Sorry, the disk is full. Can't save."},
        {ProgramError(7), "Insufficient memory to run Tor-Vel."},
    };
    for (const Case& c : cases) {
        batch.notes.clear();
        try {
            general_error_handler(c.error);
            ADD_FAILURE() << c.closing;
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 1);
            EXPECT_EQ(e.message, c.closing);
        }
        // No note at all is expected, neither the window's line nor the closing line, since the
        // closing line travels only in the ProgramExit.
        EXPECT_EQ(batch.notes, std::vector<std::string>{}) << c.closing;
    }
    use_headless();
}

}  // namespace
}  // namespace tv
