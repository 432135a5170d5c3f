#include "platform/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string tail_of(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("torvel")};
    for (auto& a : args) argv.push_back(a.data());
    return tv::build_command_tail(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandTail, ArgumentsBecomeOneUpperCaseLine) {
    struct Case {
        std::vector<std::string> args;
        std::string tail;
    };
    const Case cases[] = {
        {{}, ""},
        {{"report.prn", "big", "/lm=1"}, "REPORT.PRN BIG /LM=1"},
        {{"", "  report.prn"}, "REPORT.PRN"},  // leading blanks go
        {{"report.prn "}, "REPORT.PRN "},      // trailing blanks stay
        {{"caf\xc3\xa9.prn"}, "CAF\xc3\xa9.PRN"},  // only a-z change
        // Linux paths read as DOS names, not as options.
        {{"/home/me/q3.prn", "big", "/go"}, "\\HOME\\ME\\Q3.PRN BIG /GO"},
        {{"data/q3.prn", "/home"}, "DATA\\Q3.PRN \\HOME"},
        {{"/tmp/x.prn", "/lm", "1/2"}, "\\TMP\\X.PRN /LM 1/2"},
        // Words made only of options and values.
        {{"/go"}, "/GO"},
        {{"/ds/go"}, "/DS/GO"},
        {{"/LM=1.25", "/tm=-1"}, "/LM=1.25 /TM=-1"},
        {{"/lpp60/sp=2"}, "/LPP60/SP=2"},
        {{"/mb"}, "/MB"},
        {{"/m=x"}, "\\M=X"},
        // Options written onto the end of a name stay options.
        {{"report.prn/ds/go"}, "REPORT.PRN/DS/GO"},
        {{"/home/me/q3.prn/go"}, "\\HOME\\ME\\Q3.PRN/GO"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(tail_of(c.args), c.tail) << shown;
    }
}

}  // namespace
