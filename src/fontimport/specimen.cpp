#include "fontimport/specimen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/program_error.h"
#include "base/settings.h"
#include "files/file_writes.h"
#include "fontformat/font_format.h"
#include "fontimport/source_font.h"
#include "printerport/printer_port.h"
#include "printing/print_run.h"
#include "terminal/run_mode.h"

namespace tvfont {

namespace {

namespace fs = std::filesystem;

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

}  // namespace

void write_specimen(const std::string& font, const std::string& png) {
    if (!fs::is_regular_file(font)) throw ImportError("cannot be opened");
    {
        // The header's five numbers, checked here so that the message
        // names the user's file rather than the working copy.
        std::ifstream in(font, std::ios::binary);
        char header[20] = {};
        in.read(header, sizeof header);
        const tv::FontDims dims = tv::parse_font_header(reinterpret_cast<const std::uint8_t*>(header), sizeof header);
        if (!in || !tv::dims_usable(dims)) throw ImportError("is not a font file");
    }
    const fs::path out = fs::absolute(png);
    std::error_code ec;
    if (!fs::is_directory(out.parent_path(), ec)) {
        const std::string folder = fs::path(png).parent_path().string();
        throw SpecimenOutputError("cannot be written: the folder " + folder + " does not exist");
    }
    if (fs::is_directory(out, ec)) throw SpecimenOutputError("is a folder");
    fs::path work;
    try {
        work = tv::make_temporary_folder(out.string() + ".parts-");
    } catch (const tv::ProgramError&) {
        throw SpecimenOutputError("cannot be written: no work folder can be made beside it");
    }
    const fs::path previous = fs::current_path();
    const auto clean_up = [&] {
        std::error_code ec;
        fs::current_path(previous, ec);
        fs::remove_all(work, ec);
    };
    try {
        fs::copy_file(font, work / "SPECIMEN.FNT");
        {
            std::ofstream text(work / "SPECIMEN.TXT", std::ios::binary);
            text << sample_text(fs::path(font).filename().string());
            if (!text) throw ImportError("cannot be written");
        }
        fs::current_path(work);
        tv::apply_defaults();
        tv::settings.print_file = "SPECIMEN.TXT";
        tv::settings.default_font = "SPECIMEN";
        tv::settings.text_encoding = tv::Settings::TextEncoding::cp437;
        tv::settings.go_mode = true;
        tv::install_batch_backend();
        tv::set_printer_sink(tv::make_preview_sink(true, (work / "SHEETS").string()));
        const tv::PrintResult result = tv::print_without_prompt();
        tv::shutdown_backend();
        if (result.outcome != tv::PrintOutcome::printed || !fs::exists(work / "SHEETS" / "SHEET001.PNG"))
            throw ImportError("could not be printed" + (result.where.empty() ? "" : ": " + result.where));
        fs::rename(work / "SHEETS" / "SHEET001.PNG", out);
    } catch (...) {
        tv::shutdown_backend();
        clean_up();
        throw;
    }
    clean_up();
}

}  // namespace tvfont
