// Where printer bytes go, chosen from the environment only: a profile in a
// shared folder must not decide where bytes go or what command runs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/files.h"
#include "printerport/printer_port.h"

namespace tv {

namespace {

// A character device (a printer), a FIFO or a socket is written as a
// printer: without blocking, waiting for its reader. Any other path that
// exists is a file, wherever it lies (a file under /dev/shm). A name under
// /dev/ that does not exist is a device that is not there (a printer
// switched off), never a file to create beside the devices: it is opened
// as a device and fails with the system's reason.
bool is_device(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    return path.starts_with("/dev/") && !path.starts_with("/dev/shm/");
}

// True when `path` names the file that standard output is (its device and
// inode), whatever the name.
bool is_standard_output(const std::string& path) {
    struct stat named;
    struct stat out;
    return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && named.st_dev == out.st_dev &&
           named.st_ino == out.st_ino;
}

// Relative names are taken from the current folder now, so the closing
// line can say exactly where the output is.
std::string absolute(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return current_directory() + "/" + path;
}

// The preview's prefixes are taken in any letter case ("PDF:", "Png:").
bool has_prefix(std::string_view dest, std::string_view prefix) {
    return dest.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), dest.begin(), [](char p, char d) {
               return p == std::tolower(static_cast<unsigned char>(d));
           });
}

}  // namespace

void choose_printer_from_environment() {
    const char* env = std::getenv("TORVEL_PRINTER");
    std::string dest = env && *env ? env : "pdf:TORVEL.PDF";
    std::unique_ptr<PrinterSink> sink;
    const char* turn_env = std::getenv("TORVEL_PDF_TURN");
    const bool turn = turn_env && std::string_view(turn_env) == "1";
    if (dest.starts_with("|")) sink = make_pipe_sink(dest.substr(1));
    else if (has_prefix(dest, "pdf:")) sink = make_preview_sink(false, absolute(dest.substr(4)), turn);
    else if (has_prefix(dest, "png:")) sink = make_preview_sink(true, absolute(dest.substr(4)));
    else if (is_device(dest)) sink = make_device_sink(dest);
    else sink = make_file_sink(absolute(dest));
    if (!dest.starts_with("|"))
        sink->is_standard_output = is_standard_output(sink->target.empty() ? dest : sink->target);
    set_printer_sink(std::move(sink));
}

bool printer_is_standard_output() { return printer_sink() && printer_sink()->is_standard_output; }

}  // namespace tv
