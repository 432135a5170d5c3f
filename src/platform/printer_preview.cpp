// The preview as the printer: the stream goes to the renderer,
// torvel-render, which draws it on sheets into a PDF file or a folder of
// PNG files. Drawing in a process of its own keeps the graphics libraries
// out of the program (they cost more to load than a whole listing costs to
// print) and lets the sheets be drawn while the next pages are composed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/printer_port.h"
#include "platform/printer_write.h"
#include "platform/program_error.h"
#include "startup/settings.h"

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

struct PreviewSink : PrinterSink {
    bool png;
    std::string path;
    bool turn;  // the PDF's pages turned for viewing
    int input = -1;   // the renderer's standard input
    int output = -1;  // its standard output and error, read at the end
    ReaderNap nap;
    pid_t child = -1;

    PreviewSink(bool png_, std::string path_, bool turn_)
        : png(png_), path(std::move(path_)), turn(turn_) {}
    ~PreviewSink() override { stop(); }

    // Closes the renderer's input and collects it: its wait status and
    // everything it said.
    int stop(std::string* said = nullptr) {
        if (input >= 0) ::close(input);
        input = -1;
        ChildSaid output_said{output, {}};
        output = -1;
        read_child_said(output_said, true, 16384);
        close_child_said(output_said);
        if (said) *said = output_said.tail;
        const int status = collect_child(child);
        child = -1;
        return status;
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
    [[noreturn]] void fail(int status, const std::string& said) {
        const int exit_status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const std::string line = line_of(said);
        if (exit_status == 2 || exit_status == 6)
            throw ProgramExit{1, "The preview cannot use this paper size: " +
                                     line.substr(0, line.find('\n')) + "."};
        const int code = exit_status == 3 ? 70 : exit_status == 4 ? 61 : exit_status == 5 ? 76 : 57;
        throw ProgramError(code, 0, line.empty() ? "the preview renderer failed" : line);
    }

    bool begin_job() override {
        stop();
        const double w = numeric_value(settings.paper_width);
        const double h = numeric_value(settings.paper_height);
        const std::string paper = inches(w > 0 ? w : 8.5) + "x" + inches(h > 0 ? h : 0);
        const std::string program = renderer_path();
        const char* argv[] = {"torvel-render", "-",
                              path.c_str(),    "--paper",
                              paper.c_str(),   png ? "--png" : "--pdf",
                              turn && !png ? "--turn" : nullptr, nullptr};
        const PipedChild started = spawn_piped(program.c_str(), argv, true, false);
        if (started.pid < 0) throw ProgramError(53, 0, "cannot start " + program);
        child = started.pid;
        input = started.input;
        output = started.said;
        // The renderer takes the stream in bursts, between the sheets its
        // writer hands back: a pipe that holds more than it reads during
        // one of the program's naps keeps it from waiting on the program.
        grow_pipe(input, preview_pipe_bytes);
        return true;
    }

    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        if (input < 0) {
            refused = true;
            return 0;
        }
        const std::size_t taken = write_now(input, data, n, refused);
        if (refused) {
            // The renderer ended early: it says why.
            std::string said;
            const int status = stop(&said);
            fail(status, said);
        }
        return taken;
    }

    void wait_for_room(int ms) override {
        if (input >= 0) wait_for_reader(input, nap, ms);
    }

    std::string end_job() override {
        if (child < 0) return {};
        std::string said;
        const int status = stop(&said);
        if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(status, said);
        return line_of(said);
    }

    // The renderer is ended without its end of stream, so it keeps no
    // output of a job that did not end.
    void abandon_job() override {
        if (child > 0) ::kill(child, SIGTERM);
        stop();
    }
};

}  // namespace

std::unique_ptr<PrinterSink> make_preview_sink(bool png, std::string path, bool turn) {
    return std::make_unique<PreviewSink>(png, std::move(path), turn);
}

}  // namespace tv
