// The preview as the printer: the stream goes to the renderer,
// torvel-render, which draws it on sheets into a PDF file or a folder of
// PNG files. Drawing in a process of its own keeps the graphics libraries
// out of the program (they cost more to load than a whole listing costs to
// print) and lets the sheets be drawn while the next pages are composed.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/program_error.h"
#include "files/files.h"
#include "files/pending_file.h"
#include "printerport/printer_port.h"
#include "printerport/printer_write.h"

namespace tv {

namespace {

// The renderer beside the running program (the build folder, or the bin
// folder of an installed tree), else where it was configured to be
// installed.
std::string renderer_path() {
    const std::string beside = program_directory() + "/torvel-render";
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    return std::string(TORVEL_BIN_DIR) + "/torvel-render";
}

constexpr std::size_t preview_pipe_bytes = 1 << 20;

std::string inches(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Why the renderer could not open the destination at all, as the system
// says it; empty when it may. A PDF's folder must be there (the file is
// created in it); a PNG folder may be made, but not the folders above it.
// Nothing new is made among the devices: a name there that does not exist
// is a printer that is not there.
std::string cannot_open(bool png, const std::string& path) {
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (png && exists) return S_ISDIR(st.st_mode) ? "" : std::strerror(ENOTDIR);
    if (exists && S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (exists) return "";
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0) return png ? std::strerror(ENOENT) : "";  // a dangling link
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat f;
    if (::stat(folder.c_str(), &f) != 0) return std::strerror(errno);
    if (!S_ISDIR(f.st_mode)) return std::strerror(ENOTDIR);
    if (among_devices(path)) return std::strerror(ENOENT);
    return "";
}

struct PreviewSink : PrinterSink {
    bool png;
    std::string path;
    bool turn;                 // the PDF's pages turned for viewing
    int input = -1;            // the renderer's standard input
    int whole = -1;            // a byte here tells it the stream is whole
    int lines = -1;            // the text the stream prints, sent ahead of it (not blocking)
    std::string lines_queued;  // text the renderer has not taken yet
    ChildSaid said;            // its standard output and error
    pid_t child = -1;
    int ended_status = -1;     // its wait status once it ended by itself
    bool input_ended = false;  // the end of the stream was given

    PreviewSink(bool png_, std::string path_, bool turn_) : png(png_), path(std::move(path_)), turn(turn_) {
        target = path;
    }
    ~PreviewSink() override { abandon_job(); }

    // Closes the renderer's input and collects it: its wait status and
    // everything it said.
    int stop(std::string* told = nullptr) {
        close_whole();
        if (input >= 0) ::close(input);
        input = -1;
        read_child_said(said, true, 16384);
        close_child_said(said);
        if (told) *told = said.tail;
        said.tail.clear();
        const int status = child > 0 ? collect_child(child) : ended_status;
        child = -1;
        ended_status = -1;
        printer_child_group = 0;
        return status;
    }

    void close_whole() {
        if (whole >= 0) ::close(whole);
        whole = -1;
        if (lines >= 0) ::close(lines);
        lines = -1;
        lines_queued.clear();
    }

    // Hands the renderer the text queued for it; true when none is left.
    // The renderer reads its text whenever it comes, so a full pipe only
    // means that it has yet to read.
    bool send_lines() {
        while (!lines_queued.empty() && lines >= 0) {
            const ssize_t n = ::write(lines, lines_queued.data(), lines_queued.size());
            if (n > 0) lines_queued.erase(0, static_cast<std::size_t>(n));
            else if (n < 0 && errno == EINTR) continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
            else lines_queued.clear();  // the renderer has gone: its status says why
        }
        return true;
    }

    void text(const std::string& record) override {
        if (lines < 0) return;
        lines_queued += record;
        send_lines();
    }

    // What the renderer said, as one line, without its name in front.
    static std::string line_of(std::string said) {
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
        const std::string prefix = "torvel-render: ";
        if (said.rfind(prefix, 0) == 0) said.erase(0, prefix.size());
        return said;
    }

    // Turns a renderer that ended badly into the program's error, by the
    // renderer's exit status: a full disk (61), a folder that does not
    // exist (76), a paper size beyond its limits (refused as its usage,
    // the one thing of its command line that comes from the settings), an
    // output it could not create (70), anything else a device error (57).
    [[noreturn]] void fail(int status, const std::string& told) {
        const int exit_status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const std::string line = line_of(told);
        if (exit_status == 2 || exit_status == 6)
            throw ProgramExit{1, "The preview cannot use this paper size: " + line.substr(0, line.find('\n')) + "."};
        const int code = exit_status == 3 ? 70 : exit_status == 4 ? 61 : exit_status == 5 ? 76 : 57;
        if (line.empty() && status >= 0 && WIFSIGNALED(status))
            throw ProgramError(
                code, 0,
                "the preview renderer was ended by a signal (" + std::string(strsignal(WTERMSIG(status))) + ")");
        throw ProgramError(code, 0, line.empty() ? "the preview renderer failed" : line);
    }

    bool begin_job() override {
        abandon_job();
        refusal = cannot_open(png, path);
        if (!refusal.empty()) return false;
        const double w = job_paper.width;
        const double h = job_paper.height;
        const std::string paper = inches(w > 0 ? w : 8.5) + "x" + inches(h > 0 ? h : 0);
        const std::string program = renderer_path();
        const char* argv[] = {"torvel-render",
                              "-",
                              path.c_str(),
                              "--paper",
                              paper.c_str(),
                              png ? "--png" : "--pdf",
                              "--whole-on",
                              "3",
                              "--text-on",
                              "4",
                              turn && !png ? "--turn" : nullptr,
                              nullptr,
                              nullptr,
                              nullptr};
        // A 24-pin job says so; a 9-pin one starts the renderer as it
        // always has.
        if (job_pins == 24) {
            std::size_t end = 0;
            while (argv[end]) ++end;
            argv[end] = "--pins";
            argv[end + 1] = "24";
        }
        // A group of its own: a signal that ends the program ends it first.
        // And the renderer keeps its output only when told on its
        // descriptor 3 that the stream is whole, so that the end of its
        // input after this program was killed outright (SIGKILL leaves no
        // time to end it) is not taken for the end of the job.
        // The text the stream prints goes on its descriptor 4, each line
        // ahead of the bytes that print it.
        int mark[2], text[2];
        if (::pipe2(mark, O_CLOEXEC) != 0)
            throw ProgramError(53, 0, "cannot start " + program + ": " + std::strerror(errno));
        if (::pipe2(text, O_CLOEXEC) != 0) {
            const int err = errno;
            ::close(mark[0]);
            ::close(mark[1]);
            throw ProgramError(53, 0, "cannot start " + program + ": " + std::strerror(err));
        }
        const PipedChild started = spawn_piped(program.c_str(), argv, true, true, false, mark[0], text[0]);
        ::close(mark[0]);
        ::close(text[0]);
        if (started.pid < 0) {
            ::close(mark[1]);
            ::close(text[1]);
            throw ProgramError(53, 0, "cannot start " + program);
        }
        whole = mark[1];
        lines = text[1];
        ::fcntl(lines, F_SETFL, ::fcntl(lines, F_GETFL) | O_NONBLOCK);
        grow_pipe(lines, preview_pipe_bytes);
        child = started.pid;
        input = started.input;
        said.fd = started.said;
        said.tail.clear();
        ::fcntl(said.fd, F_SETFL, ::fcntl(said.fd, F_GETFL) | O_NONBLOCK);
        input_ended = false;
        // The renderer takes the stream in bursts, between the sheets its
        // writer hands back: a pipe that holds several sheets lets the
        // program compose on while the renderer is busy.
        grow_pipe(input, preview_pipe_bytes);
        return true;
    }

    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        if (input < 0) {
            refused = true;
            return 0;
        }
        // The text goes first: the renderer must have each line before the
        // bytes that print it.
        if (!send_lines()) return 0;
        const std::size_t taken = write_now(input, data, n, refused);
        if (refused) {
            // The renderer ended early: it says why.
            std::string told;
            const int status = stop(&told);
            fail(status, told);
        }
        return taken;
    }

    // The renderer gets the end of its stream and is waited for in slices,
    // so that one that never ends (a FIFO named as the PDF, with nobody
    // reading it) does not respond after the stall limit.
    bool finished() override {
        // The text still queued goes before the stream's end.
        if (!input_ended && !send_lines()) return false;
        if (!input_ended) {
            // Said before the stream ends: the renderer looks for it then.
            // A renderer that has ended already leaves the pipe broken,
            // which its own exit status reports.
            if (whole >= 0) (void)!::write(whole, "\n", 1);
            close_whole();
            if (input >= 0) ::close(input);
            input = -1;
            input_ended = true;
        }
        read_child_said(said, false, 16384);
        return child <= 0 || child_has_ended(child, ended_status);
    }

    // The renderer is this program's own and reads as fast as it draws:
    // its pipe is filled to the brim and the program waits for it to take
    // bytes, or to end once its stream has.
    void wait_for_room(int ms) override {
        if (input_ended) wait_child_end(child, ms);
        else if (!lines_queued.empty() && lines >= 0) wait_writable(lines, ms);
        else if (input >= 0) wait_writable(input, ms);
    }

    std::string end_job() override {
        if (child < 0 && ended_status < 0) return {};
        std::string told;
        const int status = stop(&told);
        // A job that printed no sheet (7) is said as the renderer says it,
        // as the program's other printers end such a job.
        const bool drawn = status >= 0 && WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 7);
        if (!drawn) fail(status, told);
        return line_of(told);
    }

    // The renderer is ended before its stream is, so it keeps no output of
    // a job that did not end.
    void abandon_job() override {
        if (child > 0) end_child_group(child);
        child = -1;
        stop();
    }
};

}  // namespace

std::unique_ptr<PrinterSink> make_preview_sink(bool png, std::string path, bool turn) {
    return std::make_unique<PreviewSink>(png, std::move(path), turn);
}

}  // namespace tv
