#include "fontimport/specimen.h"

#include <cstdlib>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "files/file_writes.h"
#include "files/files.h"
#include "files/path_read.h"
#include "fontformat/font_format.h"
#include "fontimport/source_font.h"
#include "printerport/printer_port.h"
#include "printing/print_run.h"
#include "terminal/run_mode.h"

namespace tvfont {

namespace {

// The sample text, in code page 437: the file name, every letter in rows
// of 32, running text, and boxes that show whether the lines join.
std::string sample_text(const std::string& title) {
    std::string text = title + "\r\n\r\n";
    for (int row = 32; row < 256; row += 32) {
        for (int code = row; code < row + 32 && code <= 254; ++code) text += static_cast<char>(code == 32 ? ' ' : code);
        text += "\r\n";
    }
    text +=
        "\r\nThe quick brown fox jumps over the lazy dog.  0123456789\r\n"
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG.  (a+b)*[c-d]/{e}\r\n\r\n";
    const auto line = [](int a, int fill, int b, int c) {
        return std::string(1, static_cast<char>(a)) + std::string(6, static_cast<char>(fill)) + static_cast<char>(b) +
               std::string(6, static_cast<char>(fill)) + static_cast<char>(c);
    };
    const auto bars = [](int bar) {
        const std::string gap(6, ' ');
        const char b = static_cast<char>(bar);
        return b + gap + b + gap + b;
    };
    const std::string blocks = "  \xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\xDB\xDB\xDB\xDC\xDC\xDF\xDF\xDD\xDE";
    text += line(0xC9, 0xCD, 0xCB, 0xBB) + "  " + line(0xDA, 0xC4, 0xC2, 0xBF) + "\r\n";
    text += bars(0xBA) + "  " + bars(0xB3) + "\r\n";
    text += line(0xCC, 0xCD, 0xCE, 0xB9) + "  " + line(0xC3, 0xC4, 0xC5, 0xB4) + blocks + "\r\n";
    text += bars(0xBA) + "  " + bars(0xB3) + "\r\n";
    text += line(0xC8, 0xCD, 0xCA, 0xBC) + "  " + line(0xC0, 0xC4, 0xC1, 0xD9) + "\r\n";
    return text;
}

// The folder part of a path, as dirname gives it ("" for a bare name).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void write_specimen(const std::string& font, const std::string& png) {
    // Read once, whole: the header's five numbers are checked here so that
    // the message names the user's file rather than the working copy,
    // which gets these very bytes.
    std::vector<unsigned char> bytes;
    const int refused = tv::read_regular_file(font, max_font_bytes, bytes);
    if (refused == EFBIG) throw ImportError("is not a font file");
    if (refused != 0) throw ImportError("cannot be opened");
    if (bytes.size() < 20 || !tv::dims_usable(tv::parse_font_header(bytes.data(), bytes.size())))
        throw ImportError("is not a font file");
    const std::string out = png.starts_with('/') ? png : tv::current_directory() + "/" + png;
    if (!tv::path_is_folder(folder_of(out)))
        throw SpecimenOutputError("cannot be written: the folder " + folder_of(png) + " does not exist");
    if (tv::path_is_folder(out)) throw SpecimenOutputError("is a folder");
    std::string work;
    try {
        work = tv::make_temporary_folder(out + ".parts-");
    } catch (const tv::ProgramError&) {
        throw SpecimenOutputError("cannot be written: no work folder can be made beside it");
    }
    const std::string previous = tv::current_directory();
    const auto clean_up = [&] {
        try {
            tv::change_directory(previous);
        } catch (const tv::ProgramError&) {
            // The folder the run began in is gone: nothing is left to go
            // back to, and the work folder is removed all the same.
        }
        tv::remove_temporary_folder(work);
    };
    try {
        tv::write_whole_path(work + "/SPECIMEN.FNT", std::string(bytes.begin(), bytes.end()));
        try {
            const std::size_t slash = font.rfind('/');
            tv::write_whole_path(work + "/SPECIMEN.TXT",
                                 sample_text(slash == std::string::npos ? font : font.substr(slash + 1)));
        } catch (const tv::ProgramError&) {
            throw ImportError("cannot be written");
        }
        tv::change_directory(work);
        tv::apply_defaults();
        tv::settings.print_file = "SPECIMEN.TXT";
        tv::settings.default_font = "SPECIMEN";
        tv::settings.text_encoding = tv::Settings::TextEncoding::cp437;
        tv::settings.go_mode = true;
        tv::install_batch_backend();
        tv::set_printer_sink(tv::make_preview_sink(true, work + "/SHEETS"));
        const tv::PrintResult result = tv::print_without_prompt();
        tv::shutdown_backend();
        const std::string sheet = work + "/SHEETS/SHEET001.PNG";
        if (result.outcome != tv::PrintOutcome::printed || !tv::is_regular_file(sheet))
            throw ImportError("could not be printed" + (result.where.empty() ? "" : ": " + result.where));
        tv::rename_file(sheet, out);
    } catch (...) {
        tv::shutdown_backend();
        clean_up();
        throw;
    }
    clean_up();
}

}  // namespace tvfont
