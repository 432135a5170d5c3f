// The program's error codes for the system's errno values.
#include "files/files.h"

#include <cstring>

#include "base/program_error.h"

namespace tv {

// Several errno values share one code (EDQUOT and EFBIG with ENOSPC as 61, ENODEV with ENXIO as
// 68); any value not listed falls to 57, the code EIO has.
int error_code_for_errno(int err) {
    switch (err) {
        case ENOENT: return 53;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 61;
        case EMFILE:
        case ENFILE: return 67;
        case EACCES:
        case EROFS:
        case EPERM:
        case ETXTBSY: return 70;
        case ENOTDIR:
        case ELOOP: return 76;
        case ENAMETOOLONG:
        case EINVAL: return 64;
        case EIO: return 57;
        case EEXIST: return 58;
        case EISDIR: return 75;
        case ENXIO:
        case ENODEV: return 68;
        case ENOMEM: return 7;
        case EBUSY: return 71;
        default: return 57;
    }
}

void throw_errno(int err, int location) {
    // The message repeats the code before the system's wording, so ENOENT gives "error 53: "
    // followed by strerror's text.
    throw ProgramError(error_code_for_errno(err), location,
                       "error " + std::to_string(error_code_for_errno(err)) + ": " + std::strerror(err));
}

}  // namespace tv
