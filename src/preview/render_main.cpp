// torvel-render: draws a saved 9-pin or 24-pin printer stream on sheets, the
// same way the program's preview does, as a PDF or a folder of PNG files.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/pending_file.h"
#include "preview/braille.h"
#include "preview/escp.h"
#include "preview/preview.h"
#include "preview/text_layer.h"

namespace {

constexpr const char* usage_line =
    "Usage: torvel-render STREAM|- OUT.pdf|FOLDER [--paper WxH] [--pins 9|24] [--pdf|--png]\n"
    "                     [--raster] [--turn] [--whole-on FD] [--text-on FD]\n"
    "       torvel-render STREAM|- - --braille [--paper WxH] [--pins 9|24] [--turn]\n";
constexpr const char* usage_text =
    "Draws a saved ESC/P printer stream on sheets. OUT ending in .pdf\n"
    "gets a PDF with one page per sheet, each pin's dot drawn as a vector\n"
    "shape (sharp at any zoom); any other OUT is a folder that gets one\n"
    "PNG file per sheet (SHEET001.PNG, ..., 288 pixels to the inch).\n"
    "  --paper WxH  sheet width and height in inches (default 8.5x11;\n"
    "               each from 1 to 50, a height of 0 means 11)\n"
    "  --pins 9|24  the printer the stream is for (default 9): a 9-pin\n"
    "               printer moves the paper by ESC 3 and ESC J in 1/216 inch\n"
    "               and fires its 8-dot images 1/72 inch apart, dots 1/72\n"
    "               inch across; a 24-pin printer moves it in 1/180 inch\n"
    "               (ESC + in 1/360, ESC A in 1/60, ESC ( U, ( V, ( v), fires\n"
    "               8-dot images 1/60 inch apart and its 24-dot images\n"
    "               (ESC * 32, 33, 38, 39, 40) 1/180 inch apart, dots 1/144\n"
    "               inch across. A command the printer lacks is passed over,\n"
    "               and said once on standard error\n"
    "  --pdf, --png force the kind of output whatever OUT is called\n"
    "  --raster     draws each PDF page as one image of 288 pixels to the\n"
    "               inch, as the PNG files are, instead\n"
    "  --turn       kept for callers that pass it: every PDF page is turned a\n"
    "               quarter turn anticlockwise for viewing anyway, so the\n"
    "               sideways lines read upright (PNG files are not turned)\n"
    "  --braille    writes each sheet to standard output (OUT -) as lines of\n"
    "               UTF-8 braille, a dot per 1/120 inch across and per pin\n"
    "               down (1/72 inch, or 1/180 with --pins 24), from the\n"
    "               sheet's top left corner; sheets are\n"
    "               separated by a form feed; with --turn the sheets are\n"
    "               turned so that the lines read across\n"
    "  --whole-on FD  keeps the output only when a byte arrives on the open\n"
    "               descriptor FD by the end of the stream: a program feeding\n"
    "               the renderer says so once its stream is whole, so that its\n"
    "               death is never taken for the end of the stream\n"
    "  --text-on FD reads the lines the stream prints from the open descriptor\n"
    "               FD, as Tor-Vel sends them, and lays them as invisible text\n"
    "               over the printed letters of the PDF's pages, for search\n"
    "               and copying; its first title names the PDF\n"
    "  -            as STREAM reads the stream from standard input\n"
    "  --help       shows this text\n"
    "A PDF is written without a name (where the file system cannot do\n"
    "that, under a temporary one, .NAME.torvel-XXXXXX) and takes its name when\n"
    "complete; a link is followed and the file it names written in place.\n"
    "A FOLDER is made when missing (never the folders above it, nothing\n"
    "under /dev) and after a whole job holds its sheets only: earlier\n"
    "SHEETnnn.PNG beyond them are removed. A stream without sheets leaves\n"
    "an earlier PDF or earlier sheets alone and says so.\n"
    "A stream that moves no paper in 16 MiB of bytes (one of NUL bytes\n"
    "only, such as /dev/zero) is not a printer's stream: the renderer stops\n"
    "reading it and keeps nothing. A FIFO named as STREAM is opened as any\n"
    "file is: the renderer waits until something opens it for writing.\n"
    "Exit status: 0 drawn, 1 failed, 2 wrong usage, 3 the output could not\n"
    "be created, 4 the disk is full, 5 the folder does not exist, 6 the\n"
    "paper size cannot be drawn, 7 the stream printed no sheet.\n";

struct Options {
    std::string stream;
    std::string out;
    tv::preview::Paper paper;
    tv::preview::Pins pins = tv::preview::Pins::nine;
    int format = 0;     // 0 by the name of OUT, else 'p' PDF or 'n' PNG
    bool turn = false;  // braille: the sheets turned (a PDF's pages are turned anyway)
    bool raster = false;
    bool braille = false;
    int whole_fd = -1;  // --whole-on
    int text_fd = -1;   // --text-on
};

// Exit statuses that tell the program what went wrong.
constexpr int exit_failed = 1;
constexpr int exit_cannot_create = 3;
constexpr int exit_disk_full = 4;
constexpr int exit_no_folder = 5;
constexpr int exit_paper = 6;
constexpr int exit_no_sheets = 7;

// A stream that has moved no paper in this many bytes is taken for one
// that never prints (NUL bytes without end, a printer reset over and
// over): far beyond what any line of graphics, struck many times over on
// the widest sheet, takes.
constexpr std::uint64_t bytes_without_progress = 16u << 20;

// Follows the paper the stream moves, and stops a stream that moves none
// for too long.
struct Progress {
    std::int64_t paper = 0;
    std::uint64_t since = 0;  // bytes read since the paper last moved
    std::uint64_t read = 0;   // bytes read in all

    void note(std::int64_t paper_now, std::size_t n) {
        read += n;
        if (paper_now != paper) {
            paper = paper_now;
            since = 0;
            return;
        }
        since += n;
        if (since > bytes_without_progress)
            throw std::runtime_error("the stream moved no paper in " + std::to_string(since) +
                                     " bytes (from byte " + std::to_string(read - since) +
                                     "): it is not a printer's stream; nothing kept");
    }
};

// A stream that printed no sheet: said, and not taken for a drawing.
struct NoSheets {
    std::string message;
};

// The output could not be created.
struct CreateError {
    std::string message;
    int error_number;
};

// The exit status for a failure of the output with this reason.
int status_of(int error_number, int otherwise) {
    if (error_number == ENOSPC || error_number == EDQUOT) return exit_disk_full;
    if (error_number == ENOENT || error_number == ENOTDIR) return exit_no_folder;
    return otherwise;
}

// An ended renderer keeps no partial output.
extern "C" void end_on_signal(int sig) {
    tv::remove_partial_pending_file();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

struct UsageError {
    std::string message;
};

bool ends_with_pdf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pdf";
}

// A number in inches that must fill the whole text.
double inches(const std::string& text, const std::string& whole) {
    char* end = nullptr;
    errno = 0;
    const double v = text.empty() ? NAN : std::strtod(text.c_str(), &end);
    if (text.empty() || errno || *end != '\0' || !std::isfinite(v))
        throw UsageError{"paper size \"" + whole + "\" is not WxH in inches"};
    return v;
}

tv::preview::Paper parse_paper(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) throw UsageError{"paper size \"" + text + "\" is not WxH in inches"};
    tv::preview::Paper paper;
    paper.width_in = inches(text.substr(0, x), text);
    paper.height_in = inches(text.substr(x + 1), text);
    if (!tv::preview::paper_within_limits(paper))
        throw UsageError{"paper size \"" + text + "\" is beyond the limits: " + tv::preview::paper_limits};
    return paper;
}

tv::preview::Pins parse_pins(const std::string& text) {
    if (text == "9") return tv::preview::Pins::nine;
    if (text == "24") return tv::preview::Pins::twenty_four;
    throw UsageError{"--pins takes 9 or 24, not \"" + text + "\""};
}

// A descriptor's number that must fill the whole text and be open.
int descriptor(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long v = text.empty() ? -1 : std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno || *end != '\0' || v < 0 || v > INT_MAX)
        throw UsageError{"\"" + text + "\" is not a descriptor's number"};
    if (::fcntl(static_cast<int>(v), F_GETFD) < 0) throw UsageError{"descriptor " + text + " is not open"};
    return static_cast<int>(v);
}

// Whether a byte arrives on `fd` before all its writers have closed it.
bool said_whole(int fd) {
    char byte;
    ssize_t n;
    do n = ::read(fd, &byte, 1);
    while (n < 0 && errno == EINTR);
    return n == 1;
}

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--paper") {
            if (i + 1 == argc) throw UsageError{"--paper needs a size such as 8.5x11"};
            o.paper = parse_paper(argv[++i]);
        } else if (arg.rfind("--paper=", 0) == 0) {
            o.paper = parse_paper(arg.substr(8));
        } else if (arg == "--pins") {
            if (i + 1 == argc) throw UsageError{"--pins needs 9 or 24"};
            o.pins = parse_pins(argv[++i]);
        } else if (arg.rfind("--pins=", 0) == 0) {
            o.pins = parse_pins(arg.substr(7));
        } else if (arg == "--pdf") {
            o.format = 'p';
        } else if (arg == "--png") {
            o.format = 'n';
        } else if (arg == "--turn") {
            // A PDF's pages are turned anyway; braille sheets by this.
            o.turn = true;
        } else if (arg == "--raster") {
            o.raster = true;
        } else if (arg == "--braille") {
            o.braille = true;
        } else if (arg == "--whole-on") {
            if (i + 1 == argc) throw UsageError{"--whole-on needs an open descriptor"};
            o.whole_fd = descriptor(argv[++i]);
        } else if (arg == "--text-on") {
            if (i + 1 == argc) throw UsageError{"--text-on needs an open descriptor"};
            o.text_fd = descriptor(argv[++i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + arg};
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2) throw UsageError{"expected a stream and an output"};
    o.stream = names[0];
    o.out = names[1];
    if (o.braille && o.out != "-") throw UsageError{"--braille writes to standard output: give - as the output"};
    if (o.braille && (o.format || o.raster || o.whole_fd >= 0 || o.text_fd >= 0))
        throw UsageError{"--braille takes only --paper, --pins and --turn"};
    if (!o.braille && o.out == "-") throw UsageError{"only --braille writes to standard output"};
    return o;
}

[[noreturn]] void cannot_read(const std::string& stream, int err) {
    throw std::runtime_error("Cannot read " + stream + ": " + std::strerror(err ? err : EIO));
}

// Reads up to a buffer's worth; 0 at the stream's end. Throws when the
// stream cannot be read.
std::size_t read_some(std::FILE* in, const std::string& name, std::vector<std::uint8_t>& buffer) {
    errno = 0;
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (std::ferror(in)) cannot_read(name, errno);
    return n;
}

// The text sent beside the stream: read whenever it comes, so that its
// sender, who sends each line before the stream that prints it, never
// waits on the renderer while the renderer waits for the stream. Taken
// into `job` once there is one.
struct TextSide {
    int fd = -1;  // -1 once it has ended
    tv::preview::Job* job = nullptr;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(1 << 16);

    // Takes what has come; with `to_end`, everything until its sender
    // closes it.
    void take(bool to_end) {
        while (fd >= 0 && job) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                tv::preview::feed_text(*job, buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0) {
                fd = -1;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!to_end) return;
                pollfd p{fd, POLLIN, 0};
                ::poll(&p, 1, -1);
            } else if (errno != EINTR) {
                throw std::runtime_error(std::string("Cannot read the text beside the stream: ") +
                                         std::strerror(errno));
            }
        }
    }
};

// Reads up to a buffer's worth of the stream from descriptor `in`, taking
// the text that comes beside it meanwhile; 0 at the stream's end.
std::size_t read_beside_text(int in, const std::string& name, std::vector<std::uint8_t>& buffer, TextSide& text) {
    for (;;) {
        const bool taking = text.fd >= 0 && text.job;
        pollfd p[2] = {{in, POLLIN, 0}, {text.fd, POLLIN, 0}};
        if (::poll(p, taking ? 2 : 1, -1) < 0 && errno != EINTR) cannot_read(name, errno);
        if (p[0].revents) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR && errno != EAGAIN) cannot_read(name, errno);
        }
        if (taking && p[1].revents) text.take(false);
    }
}

// The PDF's title when nobody names it: the stream's file name.
std::string title_of(const std::string& stream) {
    if (stream == "-") return {};
    const std::size_t slash = stream.rfind('/');
    return slash == std::string::npos ? stream : stream.substr(slash + 1);
}

// Reads the stream named by `o` and hands it on in pieces; a stream that
// cannot be read (a folder among them) fails before `begin` is called, so
// before any output is made. With `text`, the text beside the stream is
// taken whenever it comes, and always before the stream's bytes that
// followed it are handed on.
template <typename Begin, typename Feed>
void read_stream(const Options& o, Begin begin, Feed feed, TextSide* text = nullptr) {
    const bool from_stdin = o.stream == "-";
    std::FILE* in = from_stdin ? stdin : std::fopen(o.stream.c_str(), "rb");
    if (!in) throw std::runtime_error("Cannot open " + o.stream + ": " + std::strerror(errno));
    struct Closer {
        std::FILE* f;
        bool mine;
        ~Closer() {
            if (mine) std::fclose(f);
        }
    } closer{in, !from_stdin};
    struct stat st;
    if (::fstat(::fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) cannot_read(o.stream, EISDIR);
    std::vector<std::uint8_t> buffer(1 << 16);
    const auto next = [&] {
        return text ? read_beside_text(::fileno(in), o.stream, buffer, *text) : read_some(in, o.stream, buffer);
    };
    std::size_t n = next();
    begin();
    for (;;) {
        // Every line sent before these bytes has come by now.
        if (text) text->take(false);
        if (n > 0) feed(buffer.data(), n);
        if (text ? n == 0 : n < buffer.size()) break;
        n = next();
    }
    if (text) text->take(true);
}

// Says on standard error, once, each command the printer lacks.
void say_notes(const std::vector<std::string>& notes) {
    for (const std::string& note : notes) std::fprintf(stderr, "torvel-render: %s\n", note.c_str());
}

std::string render(const Options& o) {
    const bool pdf = o.format ? o.format == 'p' : ends_with_pdf(o.out);
    std::unique_ptr<tv::preview::Job> job;
    Progress progress;
    TextSide text;
    text.fd = o.text_fd;
    if (text.fd >= 0) ::fcntl(text.fd, F_SETFL, ::fcntl(text.fd, F_GETFL) | O_NONBLOCK);
    read_stream(
        o,
        [&] {
            try {
                using tv::preview::Format;
                const Format format = !pdf ? Format::png : o.raster ? Format::pdf_images : Format::pdf;
                job = tv::preview::start(format, o.out, o.paper, title_of(o.stream), o.pins);
                text.job = job.get();
            } catch (const tv::preview::OutputError& e) {
                throw CreateError{e.what(), e.error_number};
            }
        },
        [&](const std::uint8_t* data, std::size_t n) {
            tv::preview::feed(*job, data, n);
            say_notes(tv::preview::take_notes(*job));
            progress.note(tv::preview::paper_moved(*job), n);
        },
        text.fd >= 0 ? &text : nullptr);
    if (o.whole_fd >= 0 && !said_whole(o.whole_fd))
        throw std::runtime_error("the stream ended before the program writing it said it was whole; nothing kept");
    std::string line = tv::preview::finish(*job);
    if (tv::preview::sheets_written(*job) == 0) throw NoSheets{std::move(line)};
    return line;
}

// Writes each sheet to standard output as braille text, sheets separated
// by a form feed; a failed write (a reader that left) fails the run.
void render_braille(const Options& o) {
    int sheets = 0;
    Progress progress;
    const auto write_out = [](const std::string& text) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            throw tv::preview::OutputError(std::string("Cannot write to standard output: ") + std::strerror(errno),
                                           errno);
    };
    tv::preview::Printer printer;
    read_stream(
        o,
        [&] {
            printer = tv::preview::make_printer(
                o.paper.width_in, o.paper.height_in,
                [&](tv::preview::Sheet&& s) {
                    tv::preview::DotGrid grid =
                        tv::preview::dot_grid(s.dots, printer.sheet_width, printer.sheet_height, o.pins);
                    if (o.turn) grid = tv::preview::turned(grid);
                    if (sheets++ > 0) write_out("\f");
                    write_out(tv::preview::braille_text(grid));
                },
                tv::preview::Strikes::listed, o.pins);
        },
        [&](const std::uint8_t* data, std::size_t n) {
            tv::preview::feed_printer(printer, data, n);
            say_notes(tv::preview::take_notes(printer));
            progress.note(printer.paper, n);
        });
    const int handed = tv::preview::finish_printer(printer);
    if (std::fflush(stdout) != 0)
        throw tv::preview::OutputError(std::string("Cannot write to standard output: ") + std::strerror(errno), errno);
    if (handed == 0) throw NoSheets{"Nothing was printed; the stream holds no sheet"};
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage_line, stdout);
            std::fputs(usage_text, stdout);
            return 0;
        }
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "torvel-render: %s\n%s", e.message.c_str(), usage_line);
        return 2;
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, end_on_signal);
    // An output whose reader has gone (a FIFO named as the PDF) fails its
    // write with EPIPE, reported with the file's name, instead of ending
    // the renderer without a word.
    std::signal(SIGPIPE, SIG_IGN);
    // Every sheet's lines and pages are made and dropped in turn, in
    // blocks of a few hundred kilobytes: memory given back to the system
    // after each sheet and faulted in anew for the next costs a long
    // listing a third of its time. Kept instead, it is reused, and the
    // peak stays that of the largest sheet.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    try {
        if (options.braille) render_braille(options);
        else std::puts(render(options).c_str());
        return 0;
    } catch (const NoSheets& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.message.c_str());
        return exit_no_sheets;
    } catch (const CreateError& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.message.c_str());
        return status_of(e.error_number, exit_cannot_create);
    } catch (const tv::preview::TextError& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.what());
        return exit_failed;
    } catch (const tv::preview::PaperError& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.what());
        return exit_paper;
    } catch (const tv::preview::OutputError& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.what());
        return status_of(e.error_number, e.not_created ? exit_cannot_create : exit_failed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.what());
        return exit_failed;
    }
}
