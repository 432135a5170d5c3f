// A file as the printer: the job's bytes, as a printer would get them,
// written as `cat > FILE` would write them (files/pending_file.h).
//
// The job is written without a name in the file's folder and takes the
// file's name at its end, so the file always holds one whole job: an
// earlier one until this one has ended, never a part, and never the bytes
// of two jobs printing to it at once. A link, and a file that its folder
// does not let this user replace, are written in place instead, emptied
// first, and the closing line says so. A folder removed while the job runs
// fails the job at its end; a full disk fails it at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/program_error.h"
#include "files/file_writes.h"
#include "files/files.h"
#include "files/pending_file.h"
#include "printerport/printer_port.h"
#include "printerport/printer_write.h"

namespace tv {

namespace {

bool disk_is_full(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

struct FileSink : PrinterSink {
    std::string path;
    PendingFile pending;
    bool in_place = false;  // the job is written into the file itself
    int fd = -1;

    explicit FileSink(std::string p) : path(std::move(p)) { target = path; }
    ~FileSink() override { drop(); }

    // Closes and drops the file of a job that did not end.
    void drop() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        drop_pending(pending);
    }

    bool begin_job() override {
        drop();
        refusal.clear();
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            refusal = std::strerror(EISDIR);
            return false;
        }
        fd = open_pending(pending, path);
        if (fd < 0) {
            // The folder's reason is the file's: ENOENT, ENOTDIR, EACCES.
            refusal = std::strerror(errno);
            return false;
        }
        in_place = pending.in_place;
        return true;
    }

    [[noreturn]] void fail(int err) {
        drop();
        throw ProgramError(error_code_for_errno(err), 0,
                           "Cannot write the printer file " + path + ": " + std::strerror(err));
    }

    // A full disk fails the job with the file's name: no retry of the same
    // byte can make room that the job itself has taken. Another refusal is
    // a printer that does not respond.
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        refused = false;
        if (fd < 0) {
            refused = true;
            return 0;
        }
        std::size_t allowed = n;
        if (write_budget >= 0) allowed = std::min<std::size_t>(n, static_cast<std::size_t>(write_budget));
        const std::size_t done = write_now(fd, data, allowed, refused);
        if (write_budget >= 0) write_budget -= static_cast<std::int64_t>(done);
        const int err = refused ? errno : done < n ? ENOSPC : 0;
        if (disk_is_full(err)) fail(err);
        if (refused) refusal = std::strerror(err);
        refused = done < n;
        if (!refused) refusal.clear();
        return done;
    }

    std::string end_job() override {
        if (fd < 0) return {};
        const int was = fd;
        fd = -1;
        if (::close(was) != 0 && errno != EINTR) fail(errno);
        // The folder gone: naming the file says so.
        if (const int err = name_pending(pending)) fail(err);
        return in_place ? "Printer output written in place to " + path + "."
                        : "Printer output written to " + path + ".";
    }

    void abandon_job() override { drop(); }
};

}  // namespace

std::unique_ptr<PrinterSink> make_file_sink(std::string path) { return std::make_unique<FileSink>(std::move(path)); }

}  // namespace tv
