/*
 * Calls the module's three writes (a whole file, bytes into a file, a replace that keeps the old
 * file) in the test's folder, then reads back the files and the folder's names. Failures are
 * forced with write_budget, a folder without write rights, a directory or symlink in the target's
 * place, and a child stopped mid-replace by the between_replace_steps hook. Each failure is known
 * by its ProgramError code, and a failed write must leave its target as it was.
 */
#include "files/file_writes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "support/temp_dir.h"

namespace tv {
namespace {

struct FileWrites : ::testing::Test {
    tvtest::TempDir dir;
    // A budget left set would make the next test's writes fail; the passing writes in these tests
    // run under -1.
    void TearDown() override { write_budget = -1; }
    // The names in the folder, so a test sees what was left behind.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        // The listing includes dot files, so a leftover temporary or a user's hidden file shows
        // up; it is sorted to compare with sorted lists.
        for (const auto& e : std::filesystem::directory_iterator(".")) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Returns the code of a ProgramError thrown by f, or 0 when f returns; any other exception passes
// through to the test.
int code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProgramError& e) {
        return e.code;
    }
    return 0;
}

TEST_F(FileWrites, WholeFileReplacesAndCreates) {
    write_whole_file("A.FNT", "first");
    write_whole_file("A.FNT", "second");
    EXPECT_EQ(tvtest::read_file("A.FNT"), "second");
    EXPECT_EQ(names(), std::vector<std::string>{"A.FNT"});
}

TEST_F(FileWrites, WholeFileThatFailsLeavesTheOldFileAndNoTemporary) {
    tvtest::write_file("A.FNT", "old contents");
    // A budget of 3 stops the write partway with code 61; the old file must stay whole, with no
    // temporary beside it.
    write_budget = 3;
    EXPECT_EQ(code_of([] { write_whole_file("A.FNT", "new contents"); }), 61);
    EXPECT_EQ(tvtest::read_file("A.FNT"), "old contents");
    EXPECT_EQ(names(), std::vector<std::string>{"A.FNT"});

    // Set again; a failing write to a new name must leave no file under that name.
    write_budget = 3;
    EXPECT_EQ(code_of([] { write_whole_file("NEW.FNT", "new contents"); }), 61);
    EXPECT_EQ(names(), std::vector<std::string>{"A.FNT"});
}

TEST_F(FileWrites, NothingIsRenamedOverWhatIsNotARegularFile) {
    std::filesystem::create_directory("D.FNT");
    std::filesystem::create_symlink("/dev/null", "L.FNT");
    EXPECT_EQ(code_of([] { write_whole_file("D.FNT", "x"); }), 75);
    EXPECT_EQ(code_of([] { write_whole_file("L.FNT", "x"); }), 75);
    tvtest::write_file("F.FNT", "font");
    std::filesystem::create_directory("F.OLD");
    // A directory under the old name stops the replace before anything moves, so F.FNT keeps its
    // contents.
    EXPECT_EQ(code_of([] { replace_keeping_old("F.FNT", "F.OLD", "new"); }), 75);
    EXPECT_EQ(tvtest::read_file("F.FNT"), "font");
    EXPECT_EQ(names(), (std::vector<std::string>{"D.FNT", "F.FNT", "F.OLD", "L.FNT"}));
}

TEST_F(FileWrites, WriteIntoAFileThatFailsLeavesItExactlyAsItWas) {
    const struct {
        const char* what;
        std::int64_t offset;
        std::string bytes;
        std::int64_t budget;
    } cases[] = {
        {"extending at the end", 10, std::string(50, 'x'), 20},
        {"overlapping the end", 6, std::string(50, 'x'), 7},
        {"past the end, with a gap", 30, std::string(50, 'x'), 5},
        {"nothing fits", 10, "xyz", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tvtest::write_file("A.FNT", "0123456789");
        write_budget = c.budget;
        // Whether the write ends at the end, crosses it, leaves a gap or has a budget of 0, the
        // file keeps its ten bytes, neither lengthened nor changed in part.
        EXPECT_EQ(code_of([&] { write_into_file("A.FNT", c.offset, c.bytes); }), 61);
        write_budget = -1;
        EXPECT_EQ(tvtest::read_file("A.FNT"), "0123456789");
    }
}

TEST_F(FileWrites, WriteIntoAFileInPlaceAndBeyond) {
    tvtest::write_file("A.FNT", "0123456789");
    write_into_file("A.FNT", 2, "ab");
    // Worked: "ab" at 2 gives 01ab456789; "XYZ" at 9 overwrites the 9 and adds two bytes, giving
    // 01ab45678XYZ.
    write_into_file("A.FNT", 9, "XYZ");
    EXPECT_EQ(tvtest::read_file("A.FNT"), "01ab45678XYZ");
    // A missing file is not created: code 53.
    EXPECT_EQ(code_of([] { write_into_file("MISSING.FNT", 0, "x"); }), 53);
}

TEST_F(FileWrites, ReplaceKeepingOldWritesTheNewFileFirst) {
    tvtest::write_file("F.FNT", "font");
    tvtest::write_file("F.OLD", "older");
    write_budget = 2;
    // The new file is written before anything is renamed, so a failure there leaves both F.FNT and
    // F.OLD as they were.
    EXPECT_EQ(code_of([] { replace_keeping_old("F.FNT", "F.OLD", "new font"); }), 61);
    EXPECT_EQ(tvtest::read_file("F.FNT"), "font");
    EXPECT_EQ(tvtest::read_file("F.OLD"), "older");
    EXPECT_EQ(names(), (std::vector<std::string>{"F.FNT", "F.OLD"}));

    write_budget = -1;
    replace_keeping_old("F.FNT", "F.OLD", "new font");
    EXPECT_EQ(tvtest::read_file("F.FNT"), "new font");
    EXPECT_EQ(tvtest::read_file("F.OLD"), "font");
}

int stop_at_step = 0;

// The program stopped between the steps of a resize (a kill, a crash, a
// power cut): the font keeps its name, whole, and the next write in the
// folder removes what the stopped run left behind.
TEST_F(FileWrites, AReplaceStoppedAtAnyStepLeavesTheFileInPlace) {
    for (const int step : {1, 2}) {
        SCOPED_TRACE(step);
        tvtest::write_file("F.FNT", "font");
        tvtest::write_file("F.OLD", "older");
        tvtest::write_file(".notes.torvel", "the user's own");
        stop_at_step = step;
        // EXPECT_EXIT runs the block in a child, so _exit(3) at the chosen step ends only the
        // child, and the folder is checked from here.
        EXPECT_EXIT(
            {
                between_replace_steps = [](int at) {
                    if (at == stop_at_step) ::_exit(3);
                };
                replace_keeping_old("F.FNT", "F.OLD", "new font");
            },
            ::testing::ExitedWithCode(3), "");
        EXPECT_EQ(tvtest::read_file("F.FNT"), "font");
        // Step 1 comes before the old font is moved to F.OLD, step 2 after it.
        EXPECT_EQ(tvtest::read_file("F.OLD"), step == 1 ? "older" : "font");
        const std::vector<std::string> left = names();
        EXPECT_EQ(left.size(), 4u) << "one temporary file left behind";

        // Any whole-file write in the folder removes the leftover temporary but not the user's own
        // dot file.
        write_whole_file("OTHER.FNT", "x");
        EXPECT_EQ(names(), (std::vector<std::string>{".notes.torvel", "F.FNT", "F.OLD", "OTHER.FNT"}));
        std::filesystem::remove("OTHER.FNT");
    }
    replace_keeping_old("F.FNT", "F.OLD", "new font");
    EXPECT_EQ(tvtest::read_file("F.FNT"), "new font");
    EXPECT_EQ(tvtest::read_file("F.OLD"), "font");
}

TEST_F(FileWrites, ATemporaryFileInUseIsNotRemoved) {
    // A write of another run, between writing its file and renaming it.
    tvtest::write_file(".A.FNT.torvel-abcdef", "being written");
    const int fd = ::open(".A.FNT.torvel-abcdef", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    write_whole_file("B.FNT", "x");
    EXPECT_EQ(tvtest::read_file(".A.FNT.torvel-abcdef"), "being written");
    ::close(fd);
    // With the lock released, write_into_file removes the temporary too.
    write_into_file("B.FNT", 0, "y");
    EXPECT_EQ(names(), std::vector<std::string>{"B.FNT"});
}

TEST_F(FileWrites, AFolderThatCannotBeWrittenGivesItsCode) {
    std::filesystem::permissions(".", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Skipped when the folder stays writable despite having only read and execute rights.
    if (::access(".", W_OK) == 0) GTEST_SKIP() << "running with rights over every folder";
    EXPECT_EQ(code_of([] { write_whole_file("A.FNT", "x"); }), 70);
}

}  // namespace
}  // namespace tv
