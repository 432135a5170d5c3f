// The program itself, run as a user runs it: what it refuses as wrong
// usage, and printing at once in a terminal that cannot draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/temp_dir.h"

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

}  // namespace
