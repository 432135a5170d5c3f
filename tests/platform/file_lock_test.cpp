/*
 * Tests holding a file under a lock. hold_file takes the lock if it is free, and otherwise opens
 * the file to look only and records who holds it. write_into_held and replace_held_keeping_old
 * write through a held file. They refuse with file_held_elsewhere when the file is only looked at
 * or has changed since it was held. The fixture releases both handles after each test, so a failed
 * expectation leaves no lock behind.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_writes.h"
#include "platform/program_error.h"
#include "support/temp_dir.h"

namespace tv {
namespace {

struct FileLock : ::testing::Test {
    tvtest::TempDir dir;
    HeldFile first, second;
    void TearDown() override {
        release_file(first);
        release_file(second);
    }
};

// The holder text hold_file is expected to give: the current user's login name, then the process
// id of the lock's owner.
std::string me(pid_t pid) { return std::string(::getpwuid(::getuid())->pw_name) + ", process " + std::to_string(pid); }

// The reason a write was refused for; empty when it was not.
std::string refusal(const std::function<void()>& write) {
    try {
        write();
    } catch (const ProgramError& e) {
        // Every refusal must carry file_held_elsewhere; any other ProgramError code fails the test
        // here.
        EXPECT_EQ(e.code, file_held_elsewhere);
        return e.what();
    }
    return {};
}

TEST_F(FileLock, ASecondHoldLooksOnlyAndNamesTheHolder) {
    tvtest::write_file("F.FNT", "12  5   1   8   3   rest");
    first = hold_file("F.FNT", 20);
    EXPECT_TRUE(first.locked);
    // The lower-case name still finds F.FNT, and a second hold gets no lock even from the same
    // process, though it names this process as holder.
    second = hold_file("f.fnt", 20);
    EXPECT_FALSE(second.locked);
    EXPECT_EQ(second.holder, me(::getpid()));
    // The refusal uses the name as given, and the file's bytes are left untouched.
    EXPECT_EQ(refusal([&] { write_into_held(second, 20, "x"); }), "f.fnt is open to look only: not saved.");
    EXPECT_EQ(tvtest::read_file("F.FNT"), "12  5   1   8   3   rest");

    // A lock held by another process names that process.
    release_file(first);
    release_file(second);
    // The ready pipe tells the parent the child has tried its lock. The done pipe keeps the child,
    // and so its lock, alive until the parent closes its write end.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    // The child closes its copy of done's write end; otherwise its read would never see end of
    // file after the parent closes its own copy.
    if (child == 0) {
        ::close(done[1]);
        HeldFile held = hold_file("F.FNT", 20);
        char c = held.locked ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    // Taken while the child is still blocked reading done, so the lock is the child's and the
    // holder names the child's pid.
    second = hold_file("F.FNT", 20);
    EXPECT_FALSE(second.locked);
    EXPECT_EQ(second.holder, me(child));
    ::close(done[1]);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0]}) ::close(fd);

    // Its lock went with it.
    release_file(second);
    // After waitpid the child has exited, and the lock it held is free again.
    first = hold_file("F.FNT", 20);
    EXPECT_TRUE(first.locked);
}

TEST_F(FileLock, WritesFollowTheFileAsItsHolderLeftIt) {
    tvtest::write_file("F.FNT", "12  5   1   8   3   ");
    first = hold_file("F.FNT", 20);
    // Writes go at the given offset, so writing the leading part after the tail leaves both in
    // place.
    write_into_held(first, 20, "letter");
    write_into_held(first, 0, "  12   5   1   8   3");
    EXPECT_EQ(tvtest::read_file("F.FNT"), "  12   5   1   8   3letter");

    // The resize's new file is the one held afterwards, locked throughout.
    replace_held_keeping_old(first, "F.OLD", "14  5   1   8   3   new");
    // The old bytes are kept under F.OLD, while the new content is in F.FNT and still locked, as
    // the second hold's failure shows.
    EXPECT_EQ(tvtest::read_file("F.OLD"), "  12   5   1   8   3letter");
    second = hold_file("F.FNT", 20);
    EXPECT_FALSE(second.locked);
    // Offset 20 now lands in the new file, after its own 20-byte leading part.
    write_into_held(first, 20, "NEW");
    EXPECT_EQ(tvtest::read_file("F.FNT"), "14  5   1   8   3   NEW");
}

TEST_F(FileLock, AWriteIntoAFileChangedMeanwhileIsRefused) {
    const struct {
        const char* what;
        std::function<void()> change;
        const char* reason;
    } cases[] = {
        {"replaced", [] { write_whole_file("F.FNT", "12  5   1   8   3   other"); },
         "F.FNT was replaced since it was opened: not saved."},
        {"removed", [] { std::filesystem::remove("F.FNT"); }, "F.FNT was removed since it was opened: not saved."},
        {"cut", [] { std::filesystem::resize_file("F.FNT", 20); },
         "F.FNT changed length since it was opened: not saved."},
        {"extended", [] { write_into_file("F.FNT", 26, "more"); },
         "F.FNT changed length since it was opened: not saved."},
        {"header rewritten", [] { write_into_file("F.FNT", 0, "14  "); },
         "F.FNT was rewritten since it was opened: not saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A leftover F.OLD from the previous case would hide a replace that wrongly created one.
        std::filesystem::remove("F.OLD");
        tvtest::write_file("F.FNT", "12  5   1   8   3   letter");
        first = hold_file("F.FNT", 20);
        c.change();
        // The file is snapshotted after the change, so the checks below show that neither refused
        // write touched it.
        const bool exists = std::filesystem::exists("F.FNT");
        const std::string after = exists ? tvtest::read_file("F.FNT") : "";
        EXPECT_EQ(refusal([&] { write_into_held(first, 20, "LETTER"); }), c.reason);
        // The replace is refused for the same reason as the plain write, and makes no F.OLD.
        EXPECT_EQ(refusal([&] { replace_held_keeping_old(first, "F.OLD", "new"); }), c.reason);
        EXPECT_EQ(std::filesystem::exists("F.FNT"), exists);
        EXPECT_EQ(exists ? tvtest::read_file("F.FNT") : "", after);
        EXPECT_FALSE(std::filesystem::exists("F.OLD"));
        release_file(first);
    }
}

TEST_F(FileLock, ANewFileIsHeldFromTheStartAndReplacesNone) {
    first = hold_new_file("N.FNT", "12  5   1   8   3   ", 20);
    EXPECT_TRUE(first.locked);
    second = hold_file("N.FNT", 20);
    EXPECT_FALSE(second.locked);
    // The look-only handle is released first, so the failed reassignment below leaves nothing
    // open.
    release_file(second);
    try {
        second = hold_new_file("N.FNT", "other", 20);
        ADD_FAILURE() << "an existing file was replaced";
    } catch (const ProgramError& e) {
        // 58 is the code error_code_for_errno gives for EEXIST, so an existing file is never
        // overwritten and keeps its bytes.
        EXPECT_EQ(e.code, 58);
    }
    EXPECT_EQ(tvtest::read_file("N.FNT"), "12  5   1   8   3   ");
}

}  // namespace
}  // namespace tv
