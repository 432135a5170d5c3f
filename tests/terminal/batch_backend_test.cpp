/*
 * Tests the backend used without a terminal: it is never interactive, has no keys except one Esc
 * after a wait, and writes each note to standard error as a line, without the request for a key
 * press that nobody could answer. SetUp installs it and TearDown clears the backend again, so each
 * test starts with it alone.
 */
#include <gtest/gtest.h>

#include "terminal/backend.h"
#include "terminal/run_mode.h"
#include "terminal/screen.h"

namespace {

struct BatchBackendTest : testing::Test {
    void SetUp() override { tv::install_batch_backend(); }
    void TearDown() override { tv::set_backend(nullptr); }
};

TEST_F(BatchBackendTest, NoKeysButTheEscOfAWait) {
    tv::Backend& b = tv::backend();
    EXPECT_FALSE(b.interactive());
    // No key waiting reads as 0, however often asked.
    EXPECT_EQ(b.read_key(), 0);
    EXPECT_EQ(b.read_key(), 0);
    // A wait leaves exactly one Esc (27) behind, read once; after it the queue is empty again.
    b.wait_for_input(100);
    EXPECT_EQ(b.read_key(), 27);
    EXPECT_EQ(b.read_key(), 0);
}

// So a prompt that waits for a key ends as if Esc were pressed.
TEST_F(BatchBackendTest, AWaitForAKeyEndsWithEsc) { EXPECT_EQ(tv::wait_key(), 27); }

TEST_F(BatchBackendTest, NotesGoToStandardErrorAsLines) {
    testing::internal::CaptureStderr();
    tv::backend().note("Printing page 1");
    // The 0xC4 bytes come out as the characters in the expected text, so notes are converted
    // before they are written, not copied byte for byte.
    tv::backend().note("\xC4\xC4 done");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Printing page 1\n── done\n");
}

TEST_F(BatchBackendTest, NotesDropTheAskingForAKeyThatNobodyAnswers) {
    const struct {
        const char* shown;
        const char* line;
    } cases[] = {
        {"The file named R.PRN is empty. Press a key.", "The file named R.PRN is empty.\n"},
        {"Sorry, the disk is full. Can't save...Press a key.", "Sorry, the disk is full. Can't save.\n"},
        {"Program error has occurred. Error 57 at line 0...Press any key.",
         "Program error has occurred. Error 57 at line 0.\n"},
        {"Disk not ready or write protected...Correct and press any key.", "Disk not ready or write protected.\n"},
        {"Printer is not responding. Correct, and press <Enter>.", "Printer is not responding.\n"},
        {"Bypassing page number 2", "Bypassing page number 2\n"},
    };
    // A trailing "...", or a lone ". ", before the request collapses to one period; a note with no
    // request just gets its newline.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        tv::backend().note(c.shown);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.shown;
    }
}

// Shutting down twice with no terminal is harmless and leaves the batch backend in place.
TEST_F(BatchBackendTest, ShutdownWithoutATerminalDoesNothing) {
    tv::shutdown_backend();
    tv::shutdown_backend();
    EXPECT_FALSE(tv::backend().interactive());
}

}  // namespace
