// The text a CUPS job prints: the file the spooler names, or the job's
// standard input saved in TMPDIR (/tmp when unset) for the print run,
// which reads a file.
#pragma once

#include <string>

namespace tv::cups {

// The file the print run reads for the job: `file` when it names one,
// else standard input saved in a file of its own. Throws ProgramExit
// (status 1) with the reason, naming the file or the folder, when the
// file does not exist or cannot be read, or the input cannot be saved.
std::string job_input(const std::string& file);

}  // namespace tv::cups
