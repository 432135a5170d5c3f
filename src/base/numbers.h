// Numbers as the settings hold them: read from text, rounded, written back
// in their shortest form.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// Leading decimal number of a text (blanks skipped, optional sign, digits
// and a decimal point); 0 when there is none.
double numeric_value(std::string_view text);

// Rounds to the nearest integer, a half going to the even neighbour.
long round_even(double value);

// The shortest decimal text of a number: no leading blank, no leading zero
// before a decimal point (0.5 -> ".5", 2 -> "2", -1 -> "-1").
std::string shortest_decimal(double value);

}  // namespace tv
