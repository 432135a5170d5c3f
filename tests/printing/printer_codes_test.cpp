/*
 * Tests convert_notation, which turns printer codes written in angle brackets into the bytes sent.
 * The bracketed forms are names, decimal numbers, key names and control letters. It also tests
 * notation_fault, which names a bracketed number that is no byte. Text matching no form is kept as
 * written, and "}" gives a carriage return.
 */
#include <gtest/gtest.h>

#include <string>

#include "printing/printer_codes.h"

namespace {

// The cast keeps each code from 128 to 255 as a single byte.
std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}

struct Case {
    const char* text;
    std::string expected;
};

TEST(PrinterNotation, ConvertsEveryDocumentedForm) {
    // Blanks inside a number are ignored. "<255.4>" gives 255, while "<255.6>" and numbers above
    // 255 stay as text. "<ALT-CTRL-X>" gives 24, but "<CTRL-ALT-X>" is kept. An unknown name such
    // as "<XYZ>" stays, and scanning goes on after it.
    const Case cases[] = {
        {"<ESC>E", bytes({27, 69})},
        {"<27>E", bytes({27, 69})},
        {"<escape>E", bytes({27, 69})},
        {"<27", "<27"},
        {"<ESC}", "<ESC\r"},
        {"a}b", "a\rb"},
        {"<}>", "\r"},
        {"<2 7>", bytes({27})},
        {"<128>", bytes({128})},
        {"<255>", bytes({255})},
        {"<255.4>", bytes({255})},
        {"<255.6>", "<255.6>"},
        {"<256>", "<256>"},
        {"<300>", "<300>"},
        {"<511>", "<511>"},
        {"<9X>", bytes({9})},
        {"<ALT-Q>", bytes({0, 16})},
        {"<ALT Q>", bytes({0, 16})},
        {"<ALT-=>", bytes({0, 131})},
        {"<ALT-A>", bytes({0, 30})},
        {"<ALT-Z>", bytes({0, 44})},
        {"<ALT-1>", bytes({0, 120})},
        {"<ALT-!>", "<ALT-!>"},
        {"<SHIFT-TAB>", bytes({0, 15})},
        {"<TAB>", bytes({9})},
        {"<F1>", bytes({0, 59})},
        {"<SHIFT-F10>", bytes({0, 93})},
        {"<CTRL-F1>", bytes({0, 94})},
        {"<ALT-F10>", bytes({0, 113})},
        {"<F11>", "<F11>"},
        {"<ALT-CTRL-X>", bytes({24})},
        {"<CTRL-ALT-X>", "<CTRL-ALT-X>"},
        {"<CTRL-ESC>", bytes({27})},
        {"<CTRL-A>", bytes({1})},
        {"<^A>", bytes({1})},
        {"<^a>", bytes({1})},
        {"<^[>", bytes({27})},
        {"<^@>", bytes({0})},
        {"<ENQ>", bytes({5})},
        {"<ENTER>", bytes({13})},
        {"<DEL>", bytes({0, 83})},
        {"<END>", bytes({0, 79})},
        {"<PAGE DOWN>", bytes({0, 81})},
        {"<page up>", bytes({0, 73})},
        {"<LINEFEED><FORMFEED><BELL>", bytes({10, 12, 7})},
        {"<XYZ><ESC>", "<XYZ>" + bytes({27})},
        {"<<ESC>", "<" + bytes({27})},
        {"<K6>", bytes({0})},
        {"<>", "<>"},
        {"< >", "< >"},
        {"<CTRL>", "<CTRL>"},
        {"", ""},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::convert_notation(c.text), c.expected) << c.text;
}

TEST(PrinterNotation, ANumberAbove255IsNoByteAndIsNamed) {
    EXPECT_EQ(tv::notation_fault("<ESC>@<27><255><F10><ALT-Q>"), "");
    // The fault quotes the first number above 255, with blanks removed, and is empty when every
    // code is a byte.
    EXPECT_EQ(tv::notation_fault("<ESC><300>x"), "writes <300>, but a byte is <0> to <255>");
    EXPECT_EQ(tv::notation_fault("< 256 >"), "writes <256>, but a byte is <0> to <255>");
}

TEST(PrinterNotation, ScanningResumesAfterTheFirstByteOfAReplacement) {
    // <F2> gives 0 and "<"; that "<" pairs with the later ">".
    EXPECT_EQ(tv::convert_notation("<F2>ESC>"), bytes({0, 27}));
}

}  // namespace
