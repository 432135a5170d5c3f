// The command tail: what was typed after the program's name, as one line.
#pragma once

#include <string>

namespace tv {

// The arguments joined by single blanks, leading blanks removed, a-z
// upper-cased. A word made only of options and their values ("/GO",
// "/DS/GO", "/LM=1.25") is an option word; in the words before the first
// one, '/' becomes '\', so a Linux path reads as a DOS name and is not
// taken for options ("/home/me/q3.prn big /go" gives
// "\HOME\ME\Q3.PRN BIG /GO"). Options written onto the end of a name, as
// in "report.prn/ds/go", stay options.
std::string build_command_tail(int argc, char** argv);

}  // namespace tv
