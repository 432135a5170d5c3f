// An output file (the printer file, the preview's PDF) written whole or not
// at all, and written as `cat > NAME` would write it for the same user.
//
// A new file, or an ordinary file its folder lets this user replace, is
// written without a name (a file opened with O_TMPFILE in its folder,
// locked) and takes its name only when complete, replacing an earlier file
// at once: a process killed outright leaves nothing behind, and two jobs
// writing one file never write into each other's. Where the file system
// cannot do that, it is written under a temporary name of its own beside
// it, `.NAME.torvel-XXXXXX`, locked while written: a signal's handler
// removes it (remove_partial_pending_file), and the next file opened for
// the same name on such a file system removes those of this user that no
// living writer holds (a process killed outright).
//
// A symbolic link is followed as the shell follows it: the file it names
// is opened for writing, under the kernel's protection of links in sticky
// folders, emptied, and written in place; the link stays. So is an
// existing file that cannot be replaced (its folder is not writable, or is
// a sticky folder where the file is another user's), or that a new file
// could not stand for (another user's file, which would change owner; a
// file of several names, which would lose the others), while it can be
// written. A link to a name that is not there makes no file among the
// devices. A file in place holds what was written of a job that failed.
// A device or a FIFO is written as it is.
#pragma once

#include <string>

namespace tv {

// Whether files may be written without a name; the tests clear it to stand
// for a file system that cannot.
extern bool unnamed_files_allowed;

// The name a chain of links ends in when that name is not there (what
// opening `name` to create would make); empty when it ends in a file that
// is there, or is no link.
std::string missing_link_target(const std::string& name);

struct PendingFile {
    std::string name;       // the name it takes
    int held = -1;          // the file, kept open (and locked) to name it by
    std::string temp_name;  // the temporary name it is written under, if any
    bool in_place = false;  // written into the file itself (a link's, or one that cannot be replaced)
    int mode = 0;           // the permissions it gets: an earlier file's, else those of a new file
};

// Opens a file to be named `name`; returns a descriptor to write it with
// (the caller's to close), or -1 with errno set: the error `cat > name`
// would meet (a folder that is not there, a file that cannot be written,
// a link the kernel refuses to follow). Nothing is written yet but an
// emptied file in place.
int open_pending(PendingFile& f, const std::string& name);
// Gives the complete file its name; returns 0, or the errno of the failure
// (the file is dropped then). A file written in place whose name went
// during the job fails with ENOENT.
int name_pending(PendingFile& f);
// Drops what was written (a file in place keeps it). Safe to call again.
void drop_pending(PendingFile& f) noexcept;

// Whether `name` is written in place rather than replaced: a link, what is
// not a regular file, or a file its folder does not let this user replace.
bool writes_in_place(const std::string& name);

// Whether a new name `name` would be made among the devices (in /dev, its
// folder found through any link, but not in /dev/shm): nothing is ever
// made there, where a printer that is switched off would find its name
// taken. A new file there is refused as ENOENT.
bool among_devices(const std::string& name);

// Safe in a signal handler: removes the temporary name being written.
void remove_partial_pending_file() noexcept;

}  // namespace tv
