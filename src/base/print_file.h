// The print file's name as typed on the command line, and the name the
// print run opens.
#pragma once

#include <string>

namespace tv {

// The print file's name as typed on the command line (its own letter case
// and separators, blanks kept); empty when none was typed. Set once by
// main.
extern std::string command_file_typed;

// The typed name as it stands in the command tail: upper case, DOS
// separators.
std::string typed_name_in_tail_form();

// The name to open for `print_file`: the spelling typed on the command
// line while `print_file` is still the command line's (so of two files
// that differ only in letter case the one typed is printed), otherwise
// `print_file`.
std::string print_file_to_open();

}  // namespace tv
