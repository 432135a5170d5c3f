// The program itself, run as a user runs it: what it refuses as wrong
// usage, printing at once in a terminal that cannot draw, and what it says
// where.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/stream_parse.h"
#include "support/temp_dir.h"
#include "printing/printing_state.h"

namespace {

struct Ran {
    int status;
    std::string out, err;
};

// Runs torvel with `arguments` from the temporary folder, standard input
// from /dev/null; `prefix` goes before the command (environment, a
// wrapper).
Ran run_torvel(const std::string& arguments, const std::string& prefix = "") {
    const std::string command =
        prefix + " " + std::string(TORVEL_BINARY_DIR) + "/torvel " + arguments + " </dev/null >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, tvtest::read_file("out.txt"), tvtest::read_file("err.txt")};
}

TEST(Program, WrongOptionsAreRefusedAsWrongUsageNamingTheOption) {
    struct Case {
        const char* options;
        const char* said;
    } cases[] = {
        {"/TABS=81", "torvel: /TABS=81: tab stops are every 0 to 80 columns (see torvel --help).\n"},
        {"/TABS=-1", "torvel: /TABS=-1: tab stops are every 0 to 80 columns (see torvel --help).\n"},
        {"/TABS=abc", "torvel: /TABS=ABC: tab stops are every 0 to 80 columns (see torvel --help).\n"},
        {"/TABS=", "torvel: /TABS=: tab stops are every 0 to 80 columns (see torvel --help).\n"},
        {"/WM=9", "torvel: /WM=9: the width magnification is 1 to 5 (see torvel --help).\n"},
        {"/HM=0", "torvel: /HM=0: the height magnification is 1 to 5 (see torvel --help).\n"},
        {"/PW=-3", "torvel: /PW=-3: the paper width is 3 to 15 inches (see torvel --help).\n"},
        {"/PH=2", "torvel: /PH=2: the paper height is 0, or 3 to 20 inches (see torvel --help).\n"},
        {"/LM=abc", "torvel: /LM=ABC: the left margin is 0 or more inches (see torvel --help).\n"},
        {"/TM=-1", "torvel: /TM=-1: the top margin is 0 or more inches (see torvel --help).\n"},
        {"/LPP=0", "torvel: /LPP=0: the lines per page are 1 or more (see torvel --help).\n"},
        {"/SP=-2", "torvel: /SP=-2: the start page is 0 to 99 (see torvel --help).\n"},
        {"/BLTR=12", "torvel: /BLTR=12: the space between letters is 0 to 9 72nds of an inch (see torvel --help).\n"},
        {"/BLIN=x", "torvel: /BLIN=X: the space between lines is 0 to 9 120ths of an inch (see torvel --help).\n"},
        {"/UTF8 /CP437",
         "torvel: /UTF8 and /CP437 together: the file is read one way or the other (see torvel --help).\n"},
    };
    for (const Case& c : cases) {
        tvtest::TempDir row;  // a print an earlier row made would not be this row's
        tvtest::write_file("R.PRN", "HELLO\r\n");
        const Ran r = run_torvel(std::string("R.PRN ") + c.options + " /GO", "TORVEL_PRINTER=out.bin");
        EXPECT_EQ(r.status, 2) << c.options;
        EXPECT_EQ(r.err, c.said) << c.options;
        EXPECT_EQ(r.out, "") << c.options;
        EXPECT_FALSE(std::filesystem::exists("out.bin")) << c.options;  // nothing printed
    }
    tvtest::TempDir dir;
    tvtest::write_file("R.PRN", "HELLO\r\n");
    const Ran fine = run_torvel("R.PRN /TABS=4 /UTF8 /GO", "TORVEL_PRINTER=out.bin");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_TRUE(std::filesystem::exists("out.bin"));
}

// A terminal that cannot place the cursor draws nothing, but printing at
// once needs no screen: it prints as without a terminal.
TEST(Program, PrintingAtOnceInADumbTerminalPrints) {
    tvtest::TempDir dir;
    tvtest::write_file("R.PRN", "HELLO\r\n");
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
    const std::string torvel = std::string(TORVEL_BINARY_DIR) + "/torvel";
    const int raw = std::system(
        ("TERM=dumb TORVEL_PRINTER=out.bin script -qec '" + torvel + " R.PRN /GO' /dev/null </dev/null >said.txt 2>&1")
            .c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << tvtest::read_file("said.txt");
    EXPECT_NE(tvtest::read_file("said.txt").find("Printer output written to"), std::string::npos)
        << tvtest::read_file("said.txt");
    EXPECT_FALSE(tvtest::read_file("out.bin").empty());
}

// Reading the settings writes nothing: a folder where a job printed holds
// no profile afterwards.
TEST(Program, PrintingLeavesNoProfileBehind) {
    tvtest::TempDir dir;
    tvtest::write_file("R.PRN", "HELLO\r\n");
    EXPECT_EQ(run_torvel("R.PRN /GO", "TORVEL_PRINTER=out.bin").status, 0);
    EXPECT_FALSE(std::filesystem::exists("TORVEL.PRO"));
    EXPECT_FALSE(std::filesystem::exists("torvel.pro"));
}

// A print command's standard error may hold anything: what reaches the
// terminal is its reason, with no escape sequence or other control left.
TEST(Program, APrintCommandsWordsReachStandardErrorHarmlessly) {
    tvtest::TempDir dir;
    tvtest::write_file("R.PRN", "HELLO\r\n");
    const Ran r = run_torvel("R.PRN /GO",
                             "TORVEL_PRINTER='|cat >/dev/null; printf \"bad\\033]2;PWNED\\007\\033[31mRED\\n\\233"
                             "31m\" >&2; exit 1'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("The print command ended with status 1: bad?]2;PWNED??[31mRED / ?31m."), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Error 57"), std::string::npos) << r.err;
    for (char c : r.err) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(static_cast<unsigned char>(c));
}

// Standard output as the printer, by any of its names: the job's bytes are
// all it gets, and the closing line goes to standard error.
TEST(Program, WhenThePrinterIsStandardOutputEveryMessageGoesToStandardError) {
    tvtest::TempDir dir;
    tvtest::write_file("R.PRN", "HELLO\r\n");
    const std::string torvel = std::string(TORVEL_BINARY_DIR) + "/torvel";
    ASSERT_EQ(
        std::system(
            ("TORVEL_PRINTER=printing_state.job.bin " + torvel + " R.PRN /GO </dev/null >/dev/null 2>&1").c_str()),
        0);
    const std::string job = tvtest::read_file("printing_state.job.bin");
    for (const char* name : {"/dev/stdout", "/proc/self/fd/1"}) {
        // Standard output a pipe, as for `| lp -o raw`.
        const int raw = std::system(
            ("TORVEL_PRINTER=" + std::string(name) + " " + torvel + " R.PRN /GO </dev/null 2>err.txt | cat >out.bin")
                .c_str());
        EXPECT_EQ(raw, 0) << name;
        EXPECT_EQ(tvtest::read_file("out.bin"), job) << name;
        EXPECT_NE(tvtest::read_file("err.txt").find("1 page printed."), std::string::npos) << name;
    }
}

// An ending signal while a printer is fed stops the job as Esc would: the
// printer gets the command under way whole, the sheet fed out and the
// job's closing codes, so the next job does not begin inside a graphics
// line; then the program ends by that signal. The printer here is a
// command that takes the bytes slowly.
TEST(Program, AnEndingSignalWhilePrintingFeedsTheSheetOutFirst) {
    if (std::system("command -v perl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no perl for a slow printer";
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        tvtest::TempDir dir;
        std::string text;
        for (int i = 0; i < 600; ++i) text += std::string(100, 'W') + "\r\n";
        tvtest::write_file("R.PRN", text);
        const std::string printer =
            "|perl -e 'while (sysread(STDIN, $b, 600)) { syswrite(STDOUT, $b); select(undef, undef, undef, 0.02) }' "
            ">got.bin";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TORVEL_PRINTER", printer.c_str(), 1);
            ::freopen("/dev/null", "r", stdin);
            ::freopen("err.txt", "w", stderr);
            const std::string torvel = std::string(TORVEL_BINARY_DIR) + "/torvel";
            ::execl(torvel.c_str(), "torvel", "R.PRN", "/GO", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Once the printer has taken bytes, the job is under way.
        for (int i = 0; i < 3000 && tvtest::read_file("got.bin").size() < 5000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
        const std::string got = tvtest::read_file("got.bin");
        const auto cmds = tvtest::parse_stream(got);
        ASSERT_FALSE(cmds.empty()) << sig;
        for (const auto& c : cmds) {
            if (c.kind == 'G') {
                ASSERT_EQ(c.data.size(), static_cast<std::size_t>(c.n)) << sig;
            }
        }
        EXPECT_EQ(cmds.back().kind, '2') << sig;
        EXPECT_EQ(tvtest::total_feed(cmds) % 2376, 0) << sig;
        EXPECT_LT(tvtest::total_feed(cmds), 10 * 2376) << sig;  // stopped, not printed whole
    }
}

}  // namespace
