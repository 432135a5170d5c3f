// Printer destinations that write files, written as `cat > DEST` would
// write them for the same user: links followed under the kernel's rules,
// nothing made among the devices or above a preview's folder, a file that
// its folder does not let be replaced written in place, no temporary name
// left by a killed job, a full disk said with the file's name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "files/file_writes.h"
#include "files/pending_file.h"
#include "printerport/printer_port.h"
#include "support/environment_guard.h"
#include "support/printer_choice.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tvtest::read_file;
using tvtest::TempDir;
using tvtest::write_file;
constexpr auto choose = tvtest::choose_printer;

// Prints the bytes to the chosen destination; the closing line, or the
// failure's text.
std::string print_job(const std::string& bytes) {
    try {
        const std::string refused = tv::printer_begin_job();
        if (!refused.empty()) return refused;
        if (tv::send_printer_bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) != bytes.size() ||
            tv::printer_flush() == tv::printer_not_responding)
            return "not responding: " + tv::printer_refusal();
        return tv::printer_end_job();
    } catch (const tv::ProgramError& e) {
        tv::printer_abandon();
        return "error " + std::to_string(e.code) + ": " + e.what();
    }
}

// One sheet with a dot on it, as the printer's bytes.
const std::string one_sheet = std::string("\x1b*\x01\x01\x00\x80\f", 7);

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ino_t inode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

// Every kind of destination follows a link as the shell does: the file it
// names is written in place (the same file, its inode kept) and the link
// stays a link.
TEST(PrinterDestinations, ALinkIsFollowedAndTheFileItNamesWrittenInPlace) {
    tv::apply_defaults();
    const struct {
        const char* kind;
        std::string prefix;  // of TORVEL_PRINTER
        const char* link;    // the name printed to, relative to the folder
        const char* victim;  // what the link names
    } cases[] = {
        {"a file", "", "l2", "victim"},
        {"pdf:", "pdf:", "l2.pdf", "victim"},
        {"a png: sheet", "png:", "SHEET001.PNG", "victim"},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        write_file(tmp.path / c.victim, "an earlier and longer content than the job");
        fs::create_symlink(c.victim, tmp.path / c.link);
        const ino_t before = inode_of(tmp.path / c.victim);
        const bool png = c.prefix == "png:";
        choose(c.prefix + (png ? tmp.path.string() : (tmp.path / c.link).string()));
        const std::string line = print_job(png || !c.prefix.empty() ? one_sheet : "job");
        EXPECT_TRUE(fs::is_symlink(tmp.path / c.link)) << c.kind << ": " << line;
        EXPECT_EQ(inode_of(tmp.path / c.victim), before) << c.kind << ": " << line;
        const std::string held = read_file(tmp.path / c.victim);
        if (c.prefix.empty()) EXPECT_EQ(held, "job") << line;
        else EXPECT_EQ(held.substr(1, 3), png ? "PNG" : "PDF") << c.kind << ": " << line;
    }
}

// The kernel's protection of links in sticky folders holds: a link that
// another user left in a shared folder is not followed.
TEST(PrinterDestinations, ALinkInASharedStickyFolderIsRefusedAsTheShellRefusesIt) {
    if (read_file("/proc/sys/fs/protected_symlinks").substr(0, 1) != "1")
        GTEST_SKIP() << "the system does not protect links in sticky folders";
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    TempDir tmp;
    fs::create_directories(tmp.path / "shared");
    fs::permissions(tmp.path / "shared", fs::perms(01777));
    write_file(tmp.path / "victim", "mine");
    const fs::path link = tmp.path / "shared" / "l2";
    fs::create_symlink(tmp.path / "victim", link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    choose(link.string());
    EXPECT_EQ(print_job("job"), "Cannot open the printer " + link.string() + ": Permission denied");
    EXPECT_EQ(read_file(tmp.path / "victim"), "mine");
}

// The preview makes its PNG folder and nothing above it, and nothing at
// all among the devices, where a printer that is off would find its name
// taken.
TEST(PrinterDestinations, APreviewMakesNoFolderAboveItsOwnNorAnythingAmongTheDevices) {
    TempDir tmp;
    tv::apply_defaults();
    const std::string base = tmp.path.string();
    const struct {
        std::string printer, line;
    } cases[] = {
        {"png:/dev/torvel-test/lp0", "Cannot open the printer /dev/torvel-test/lp0: No such file or directory"},
        {"png:/dev/torvel-test-lp0", "Cannot open the printer /dev/torvel-test-lp0: No such file or directory"},
        {"pdf:/dev/torvel-test.pdf", "Cannot open the printer /dev/torvel-test.pdf: No such file or directory"},
        {"png:" + base + "/missing/new", "Cannot open the printer " + base + "/missing/new: No such file or directory"},
        {"png:" + base + "/new", "1 sheet written to " + base + "/new"},
        // Links to names among the devices that are not there.
        {base + "/to-dev", "Cannot open the printer " + base + "/to-dev: No such file or directory"},
        {"pdf:" + base + "/to-dev", "error 76: Cannot create " + base + "/to-dev: No such file or directory"},
        {base + "/to-link", "Cannot open the printer " + base + "/to-link: No such file or directory"},
    };
    fs::create_symlink("/dev/torvel-test-lp1", tmp.path / "to-dev");
    fs::create_symlink("to-dev", tmp.path / "to-link");
    for (const auto& c : cases) {
        choose(c.printer);
        EXPECT_EQ(print_job(one_sheet), c.line) << c.printer;
    }
    EXPECT_FALSE(fs::exists("/dev/torvel-test-lp1"));
    fs::remove(tmp.path / "to-dev");
    fs::remove(tmp.path / "to-link");
    EXPECT_FALSE(fs::exists("/dev/torvel-test"));
    EXPECT_FALSE(fs::exists("/dev/torvel-test-lp0"));
    EXPECT_FALSE(fs::exists("/dev/torvel-test.pdf"));
    EXPECT_EQ(names_in(tmp.path), std::vector<std::string>{"new"});
    EXPECT_EQ(names_in(tmp.path / "new"), std::vector<std::string>{"SHEET001.PNG"});
}

// While a job is written it has no name beside the file, so a job killed
// outright leaves nothing; the temporary files that older runs left (this
// user's, unlocked) go with the next job, one still being written stays.
TEST(PrinterDestinations, AFileJobLeavesNoTemporaryNameAndClearsThoseLeftBefore) {
    // Where files can be written without a name nothing is ever cleared;
    // where they cannot, only the program's own names that no living
    // writer holds, never a file of the user's that looks alike.
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed files" : "temporary names");
        TempDir tmp;
        const std::vector<std::string> users = {".job.prn.AbC123", ".job.prn.backup", ".other.prn.torvel-AbC123"};
        for (const std::string& name : users) write_file(tmp.path / name, "the user's");
        write_file(tmp.path / ".job.prn.torvel-AbC123", "left by a killed job");
        write_file(tmp.path / ".job.prn.torvel-XyZ789", "still being written");
        const int writer = ::open((tmp.path / ".job.prn.torvel-XyZ789").c_str(), O_RDONLY);
        ASSERT_EQ(::flock(writer, LOCK_EX), 0);
        tv::unnamed_files_allowed = unnamed;
        choose((tmp.path / "job.prn").string());
        ASSERT_EQ(tv::printer_begin_job(), "");
        ASSERT_EQ(tv::send_printer_byte('x'), tv::printer_ready);
        ASSERT_EQ(tv::printer_flush(), tv::printer_ready);
        std::vector<std::string> left = users;
        left.push_back(".job.prn.torvel-XyZ789");
        if (unnamed) left.push_back(".job.prn.torvel-AbC123");
        std::vector<std::string> now = names_in(tmp.path);
        if (!unnamed) {
            // The job's own temporary name while it is written.
            ASSERT_EQ(now.size(), left.size() + 1);
            std::erase_if(now, [&](const std::string& n) {
                return n.starts_with(".job.prn.torvel-") && std::find(left.begin(), left.end(), n) == left.end();
            });
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(now, left);
        EXPECT_EQ(tv::printer_end_job(), "Printer output written to " + (tmp.path / "job.prn").string() + ".");
        tv::unnamed_files_allowed = true;
        ::close(writer);
        EXPECT_EQ(read_file(tmp.path / "job.prn"), "x");
    }
}

// A file that a new one could not stand for is written as the shell
// writes it, in place: another user's keeps its owner, and one of two
// names keeps the other.
TEST(PrinterDestinations, AnotherUsersFileAndOneOfSeveralNamesAreWrittenInPlace) {
    TempDir tmp;
    const fs::path out = tmp.path / "job.prn", other = tmp.path / "other-name.prn";
    write_file(out, "an earlier and longer job");
    fs::create_hard_link(out, other);
    choose(out.string());
    EXPECT_EQ(print_job("job"), "Printer output written in place to " + out.string() + ".");
    EXPECT_EQ(read_file(other), "job");
    if (::geteuid() == 0) {
        fs::remove(other);
        ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
        EXPECT_EQ(print_job("second"), "Printer output written in place to " + out.string() + ".");
        struct stat st {};
        ::stat(out.c_str(), &st);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(read_file(out), "second");
    }
}

// A full disk ends the job with the file's name, instead of a printer
// that does not respond; the earlier file stays.
TEST(PrinterDestinations, AFullDiskIsSaidWithTheFilesName) {
    TempDir tmp;
    const fs::path out = tmp.path / "job.prn";
    write_file(out, "earlier");
    choose(out.string());
    tv::write_budget = 100;
    const std::string line = print_job(std::string(1000, 'x'));
    tv::write_budget = -1;
    EXPECT_EQ(line, "error 61: Cannot write the printer file " + out.string() + ": No space left on device");
    EXPECT_EQ(read_file(out), "earlier");
    EXPECT_EQ(names_in(tmp.path), std::vector<std::string>{"job.prn"});
}

// As another user, a file that can be written in a folder that cannot
// take a new file (or that, being sticky, keeps it from being replaced) is
// written in place, emptied first, and the closing line says so.
TEST(PrinterDestinations, AFileItsFolderWillNotLetBeReplacedIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    const struct {
        const char* what;
        fs::perms folder;
    } cases[] = {{"a folder only its owner writes", fs::perms(0755)}, {"a sticky folder", fs::perms(01777)}};
    for (const auto& c : cases) {
        TempDir tmp;
        fs::permissions(tmp.path, fs::perms(0755));
        const fs::path folder = tmp.path / "f";
        fs::create_directories(folder);
        fs::permissions(folder, c.folder);
        const fs::path out = folder / "job.prn";
        write_file(out, "an earlier and longer job");
        fs::permissions(out, fs::perms(0666));
        int said[2];
        ASSERT_EQ(::pipe(said), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(said[0]);
            const bool other = ::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
                               ::setresuid(65534, 65534, 65534) == 0;
            choose(out.string());
            const std::string line = other ? print_job("job") : "cannot become another user";
            (void)!::write(said[1], line.data(), line.size());
            ::_exit(0);
        }
        ::close(said[1]);
        std::string line;
        char buffer[512];
        for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) line.append(buffer, std::size_t(n));
        ::close(said[0]);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(line, "Printer output written in place to " + out.string() + ".") << c.what;
        EXPECT_EQ(read_file(out), "job") << c.what;
        struct stat st {};
        ::stat(out.c_str(), &st);
        EXPECT_EQ(st.st_uid, 0u) << c.what;  // the same file, its owner's still
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"job.prn"}) << c.what;
    }
}

}  // namespace
