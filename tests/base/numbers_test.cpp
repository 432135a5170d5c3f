// Numbers as the settings hold them: read, rounded, written back.
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace tv {
namespace {

TEST(NumericValue, ReadsLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"  .5", 0.5},  {" 60", 60}, {"abc", 0}, {"", 0},  {"10.", 10}, {"-1", -1}, {"-.5", -0.5},
        {"1.2.3", 1.2}, {"12X", 12}, {" 3 ", 3}, {".", 0}, {"-", 0},    {"+7", 7},  {"1-2", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numeric_value(c.text), c.expected) << c.text;
}

TEST(RoundEven, HalvesGoToEvenNeighbour) {
    const std::pair<double, long> cases[] = {
        {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-0.4, 0},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(round_even(value), expected) << value;
}

TEST(RoundEven, OutOfRangeSaturates) {
    EXPECT_EQ(round_even(1e300), LONG_MAX);
    EXPECT_EQ(round_even(-1e300), LONG_MIN);
}

TEST(ShortestDecimal, NoLeadingBlankOrZero) {
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5"}, {2, "2"},    {1.2, "1.2"}, {-1, "-1"},       {-0.5, "-.5"},
        {0, "0"},    {-0.0, "0"}, {10, "10"},   {10.25, "10.25"}, {123, "123"},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(shortest_decimal(value), expected) << value;
}

// A number written in its shortest form reads back as itself: every value
// a setting holds goes through the profile and the forms this way.
TEST(ShortestDecimal, ReadsBackAsTheSameNumber) {
    const double values[] = {0, .5, 8.5, 11, 14.875, 10.25, -.5, -1, .001, 99.999, 9999, 65535, 1e6, -9999.5};
    for (const double v : values) EXPECT_DOUBLE_EQ(numeric_value(shortest_decimal(v)), v) << shortest_decimal(v);
}

}  // namespace
}  // namespace tv
