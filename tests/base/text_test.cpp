// Texts: fixed-width fields, and text from outside made harmless to show.
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tv {
namespace {

TEST(StoreFixed, RightJustifiesOrKeepsLeftmost) {
    struct Case {
        const char* field;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {" 1", "123", "12"},       {" 8.5", "8.5", " 8.5"}, {"  .5", ".5", "  .5"},   {"1", "12", "1"},
        {" 8.5", "10.25", "10.2"}, {" 60", "", "   "},      {"11.0", "ABCD", "ABCD"},
    };
    for (const Case& c : cases) {
        std::string field = c.field;
        store_fixed(field, c.value);
        EXPECT_EQ(field, c.expected) << c.field << " <- " << c.value;
    }
}

// Escape sequences, other controls and bytes that are not UTF-8 never
// reach a terminal from outside text; letters of any script do.
TEST(HarmlessText, ControlsAndBrokenUtf8BecomeQuestionMarks) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"lp: printer not found", "lp: printer not found"},
        {"bad\033]2;PWNED\007\033[31mRED", "bad?]2;PWNED??[31mRED"},
        {"tab\there\r\nnext\x7f", "tab?here??next?"},
        {"c1 \xc2\x9b"
         "31m and \xc2\x85",
         "c1 ?31m and ?"},  // CSI and NEL written in UTF-8
        {"raw \x9b"
         "31m \xff \xc3",
         "raw ?31m ? ?"},                                       // bytes that begin no sequence
        {"overlong \xc0\x9b \xe0\x80\x9b", "overlong ?? ???"},  // an ESC hidden in a longer form
        {"D\xc3\xa9j\xc3\xa0 \xe2\x94\x80 \xf0\x9f\x96\xa8", "D\xc3\xa9j\xc3\xa0 \xe2\x94\x80 \xf0\x9f\x96\xa8"},
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
        {std::string_view("nul\0inside", 10), "nul?inside"},
    };
    for (const Case& c : cases) EXPECT_EQ(harmless_text(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace tv
