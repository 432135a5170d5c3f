#include "startup/command_tail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::vector<char*> argv_of(std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>("torvel")};
    for (auto& a : args) argv.push_back(a.data());
    return argv;
}

std::string tail_of(std::vector<std::string> args) {
    auto argv = argv_of(args);
    return tv::build_command_tail(static_cast<int>(argv.size()), argv.data());
}

std::string typed_of(std::vector<std::string> args) {
    auto argv = argv_of(args);
    return tv::command_file_as_typed(static_cast<int>(argv.size()), argv.data());
}

// Run in a folder holding the folders "Data" and "Data/Sub"; "/tmp" is a
// folder of the root.
struct CommandTail : ::testing::Test {
    tvtest::TempDir dir;
    void SetUp() override { std::filesystem::create_directories("Data/Sub"); }
};

TEST_F(CommandTail, ArgumentsBecomeOneUpperCaseLine) {
    struct Case {
        std::vector<std::string> args;
        std::string tail;
        std::string typed;  // the print file as typed
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"report.prn", "big", "/lm=1"}, "REPORT.PRN BIG /LM=1", "report.prn"},
        {{"", "  report.prn"}, "REPORT.PRN", "report.prn"},           // leading blanks go
        {{"report.prn "}, "REPORT.PRN ", "report.prn"},               // trailing blanks stay
        {{"caf\xc3\xa9.prn"}, "CAF\xc3\xa9.PRN", "caf\xc3\xa9.prn"},  // only a-z change
        {{"Q3 report.prn", "/go"}, "Q3 REPORT.PRN /GO", "Q3 report.prn"},
        // A '/' continuing a path to a folder is a separator.
        {{"/tmp/q3.prn", "big", "/go"}, "\\TMP\\Q3.PRN BIG /GO", "/tmp/q3.prn"},
        {{"Data/q3.prn", "/tmp"}, "DATA\\Q3.PRN \\TMP", "Data/q3.prn"},
        {{"DATA/SUB/q3.prn"}, "DATA\\SUB\\Q3.PRN", "DATA/SUB/q3.prn"},  // found ignoring case
        {{"../q3.prn"}, "..\\Q3.PRN", "../q3.prn"},
        {{"./Data/"}, ".\\DATA\\", "./Data/"},
        {{"/tmp/x.prn", "/lm", "1/2"}, "\\TMP\\X.PRN /LM 1/2", "/tmp/x.prn"},
        {{"/tmp/q3.prn/go"}, "\\TMP\\Q3.PRN/GO", "/tmp/q3.prn"},
        {{"Data/Sub/q3.prn/ds/go"}, "DATA\\SUB\\Q3.PRN/DS/GO", "Data/Sub/q3.prn"},
        // Any other '/' starts the options, whatever follows it.
        {{"/go"}, "/GO", ""},
        {{"/ds/go"}, "/DS/GO", ""},
        {{"/LM=1.25", "/tm=-1"}, "/LM=1.25 /TM=-1", ""},
        {{"/lm=abc"}, "/LM=ABC", ""},
        {{"/lm=1,5"}, "/LM=1,5", ""},
        {{"/m=x"}, "/M=X", ""},
        {{"/xyz"}, "/XYZ", ""},
        {{"report.prn/ds/go"}, "REPORT.PRN/DS/GO", "report.prn"},
        {{"r.prn/ds/wm==0"}, "R.PRN/DS/WM==0", "r.prn"},
        {{"r.prn/"}, "R.PRN/", "r.prn"},
        {{"r.prn", "/go/x"}, "R.PRN /GO/X", "r.prn"},
        {{"nodir/q3.prn"}, "NODIR/Q3.PRN", "nodir"},
        {{"Data/Sub/none/q3.prn"}, "DATA\\SUB\\NONE/Q3.PRN", "Data/Sub/none"},
        {{"/go", "Data/x"}, "/GO DATA/X", ""},  // nothing after the options is a path
        {{"//tmp"}, "//TMP", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(tail_of(c.args), c.tail) << shown;
        EXPECT_EQ(typed_of(c.args), c.typed) << shown;
    }
}

// Once a scan per option letter recursed (a long option word overflowed the
// stack) and retried at every '/' (quadratic in the word's length).
TEST_F(CommandTail, LongOptionWordsAreOneOptionRun) {
    const std::string letters = "/" + std::string(128 * 1024, 'M');
    EXPECT_EQ(tail_of({"r.prn" + letters}), "R.PRN" + letters);
    std::string slashes;
    for (int i = 0; i < 65 * 1024; ++i) slashes += "/M";
    EXPECT_EQ(tail_of({slashes + "/Q"}), slashes + "/Q");
    std::string dots;
    for (int i = 0; i < 64 * 1024; ++i) dots += "./";
    EXPECT_EQ(tail_of({dots + "x"}).substr(0, 4), ".\\.\\");
}

}  // namespace
