// An output file written whole or not at all. While it is written it has
// no name (a file opened with O_TMPFILE in its folder), so that a renderer
// killed outright, which no handler can clean up after, leaves nothing
// behind; where the file system cannot do that, it is written under a
// temporary name of its own beside it (NAME.XXXXXX.part), which a signal's
// handler removes (remove_partial_output, preview.h). Either way it takes
// its name only when complete, replacing an earlier file at once, and two
// jobs writing the same file never write into each other's. A device or a
// FIFO is written as it is.
#pragma once

#include <string>

namespace tv::preview {

struct PendingFile {
    std::string name;       // the name it takes
    int unnamed = -1;       // the file without a name, kept open to name it by
    std::string temp_name;  // else the name it is written under, if any
};

// Opens a file to be named `name`; returns a descriptor to write it with
// (the caller's to close), or -1 with errno set.
int open_pending(PendingFile& f, const std::string& name);
// Gives the complete file its name; returns 0, or the errno of the failure
// (the file is dropped then).
int name_pending(PendingFile& f);
// Drops what was written. Safe to call again.
void drop_pending(PendingFile& f) noexcept;

}  // namespace tv::preview
