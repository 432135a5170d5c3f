// The calling convention of a CUPS filter: job-id user title copies
// options [file]. Without the file the job's text is on standard input;
// the printer's stream goes to standard output, and standard error is the
// job's log, one line each, prefixed by its kind (ERROR:, WARNING:,
// INFO:, PAGE:).
#pragma once

#include <string>

namespace tv::cups {

struct FilterArgs {
    std::string job;
    std::string user;
    std::string title;
    int copies = 1;
    std::string options;
    std::string file;  // empty: standard input
};

// The most copies a job may ask for, as CUPS allows by default.
constexpr int max_copies = 9999;

// Reads the arguments (argv[0] is the program). Empty when they follow the
// convention; otherwise what is wrong with them.
std::string parse_filter_args(int argc, const char* const argv[], FilterArgs& args);

}  // namespace tv::cups
