// torvel-render: draws a saved 9-pin printer stream on sheets, the same way
// the program's preview does, as a PDF or a folder of PNG files.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "preview/preview.h"

namespace {

constexpr const char* usage_line =
    "Usage: torvel-render STREAM|- OUT.pdf|FOLDER [--paper WxH] [--pdf|--png]\n";
constexpr const char* usage_text =
    "Draws a saved 9-pin ESC/P printer stream on sheets. OUT ending in .pdf\n"
    "gets a PDF with one page per sheet; any other OUT is a folder that gets\n"
    "one PNG file per sheet (SHEET001.PNG, ...).\n"
    "  --paper WxH  sheet width and height in inches (default 8.5x11;\n"
    "               a height of 0 means 11)\n"
    "  --pdf, --png force the kind of output whatever OUT is called\n"
    "  -            as STREAM reads the stream from standard input\n"
    "  --help       shows this text\n"
    "Exit status: 0 drawn, 1 failed, 2 wrong usage, 3 the output could not\n"
    "be created.\n";

struct Options {
    std::string stream;
    std::string out;
    tv::preview::Paper paper;
    int format = 0;  // 0 by the name of OUT, else 'p' PDF or 'n' PNG
};

// The output could not be created (exit status 3).
struct CreateError {
    std::string message;
};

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
    if (paper.width_in <= 0 || paper.height_in < 0)
        throw UsageError{"paper size \"" + text + "\" must be positive"};
    return paper;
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
        } else if (arg == "--pdf") {
            o.format = 'p';
        } else if (arg == "--png") {
            o.format = 'n';
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + arg};
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2) throw UsageError{"expected a stream and an output"};
    o.stream = names[0];
    o.out = names[1];
    return o;
}

std::string render(const Options& o) {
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

    const bool pdf = o.format ? o.format == 'p' : ends_with_pdf(o.out);
    std::unique_ptr<tv::preview::Job> job;
    try {
        job = tv::preview::start(pdf ? tv::preview::Format::pdf : tv::preview::Format::png, o.out,
                                 o.paper);
    } catch (const std::exception& e) {
        throw CreateError{e.what()};
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0) tv::preview::feed(*job, buffer.data(), n);
        if (n < buffer.size()) break;
    }
    if (std::ferror(in)) throw std::runtime_error("Cannot read " + o.stream + ": " + std::strerror(errno));
    return tv::preview::finish(*job);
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
    try {
        std::puts(render(options).c_str());
        return 0;
    } catch (const CreateError& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.message.c_str());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvel-render: %s\n", e.what());
        return 1;
    }
}
