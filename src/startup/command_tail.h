// The command tail: what was typed after the program's name, as one line.
#pragma once

#include <string>

namespace tv {

// The arguments joined by single blanks, leading blanks removed, a-z
// upper-cased. The options begin at the first '/' that does not continue
// a path: a '/' is a path separator only when the part of its argument
// before it names an existing folder (a leading '/' only when the first
// component after it names a folder of the root). Path separators become
// '\', so a Linux path reads as a DOS name ("/home/me/q3.prn big /go"
// gives "\HOME\ME\Q3.PRN BIG /GO"); every other '/' stays and starts the
// options, whatever follows it ("r.prn/ds", "/lm=abc", "r.prn/"). The
// scan is linear in the length of the arguments, plus one folder test per
// path separator.
std::string build_command_tail(int argc, char** argv);

// The name that begins the tail, as typed: the first argument that is not
// all blanks, without its leading and trailing blanks and without the
// options that follow its name; its own letter case and separators. Empty
// when that argument begins with options. It may hold blanks
// ("Q3 report.prn").
std::string command_file_as_typed(int argc, char** argv);

}  // namespace tv
