// A file as the printer: the job's bytes, as a printer would get them.
//
// The job is written under a temporary name of its own in the file's
// folder and renamed over the file at its end, so the file always holds
// one whole job: an earlier one until this one has ended, never a part,
// and never the bytes of two jobs printing to it at once. A folder or
// file removed while the job runs fails the job at its end.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/fatal_signals.h"
#include "platform/files.h"
#include "platform/printer_port.h"
#include "platform/printer_write.h"
#include "platform/program_error.h"

namespace tv {

namespace {

// The mode a new file gets from open(..., 0666) under the current umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

struct FileSink : PrinterSink {
    std::string path;
    std::string written;  // the file the job ends in (`path`, or what its link names)
    std::string temp;     // the job's bytes until the end
    int fd = -1;

    explicit FileSink(std::string p) : path(std::move(p)) { target = path; }
    ~FileSink() override { drop(); }

    // Closes and removes the temporary file of a job that did not end.
    void drop() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
        set_partial_printer_file(nullptr);
    }

    bool begin_job() override {
        drop();
        refusal.clear();
        written = path;
        struct stat st;
        const bool exists = ::stat(path.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) {
            refusal = std::strerror(EISDIR);
            return false;
        }
        // A link to a file: the file it names is replaced, the link stays.
        struct stat link;
        if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                written = real;
                std::free(real);
            }
        }
        const std::size_t slash = written.rfind('/');
        const std::string folder = slash == std::string::npos ? "./" : written.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? written : written.substr(slash + 1);
        // A dot in front hides it from the file lists; the name is cut so
        // that the temporary name is never too long where the name is not.
        std::string pattern = folder + "." + name.substr(0, 200) + ".XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            // The folder's reason is the file's: ENOENT, ENOTDIR, EACCES.
            refusal = std::strerror(errno);
            return false;
        }
        temp = pattern;
        set_partial_printer_file(temp.c_str());
        ::fchmod(fd, exists && S_ISREG(st.st_mode) ? st.st_mode & 07777 : new_file_mode());
        return true;
    }

    // A failed write (a full disk) is a printer that does not respond: the
    // user can make room and go on from the byte that was refused.
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        const std::size_t done = fd >= 0 ? write_now(fd, data, n, refused) : 0;
        if (refused) refusal = std::strerror(errno);
        refused = done < n;
        if (!refused) refusal.clear();
        return done;
    }

    [[noreturn]] void fail(int err) {
        drop();
        throw ProgramError(error_code_for_errno(err), 0,
                           "Cannot write the printer file " + written + ": " + std::strerror(err));
    }

    std::string end_job() override {
        if (fd < 0) return {};
        const int was = fd;
        fd = -1;
        if (::close(was) != 0 && errno != EINTR) fail(errno);
        // The folder or the temporary file gone: the rename says so.
        if (::rename(temp.c_str(), written.c_str()) != 0) fail(errno);
        temp.clear();
        set_partial_printer_file(nullptr);
        return "Printer output written to " + path + ".";
    }

    void abandon_job() override { drop(); }
};

}  // namespace

std::unique_ptr<PrinterSink> make_file_sink(std::string path) { return std::make_unique<FileSink>(std::move(path)); }

}  // namespace tv
