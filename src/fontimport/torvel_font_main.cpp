// torvel-font: makes Tor-Vel fonts from the bitmap fonts of the Linux font
// world (BDF, PCF, PSF) and shows the letters of a font as text.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "charset/cp437.h"
#include "files/file_writes.h"
#include "files/path_read.h"
#include "fontformat/font_format.h"
#include "fontimport/hand_letters.h"
#include "fontimport/letter_building.h"
#include "fontimport/source_font.h"
#include "fontimport/specimen.h"

namespace {

// This goes to stdout for --help, and otherwise to stderr together with exit status 2 for a wrong
// command line.
const char* const usage_text =
    "Usage: torvel-font import SOURCE NAME [--height ROWS] [--width COLUMNS] [--spacing N]\n"
    "                          [--letters FILE]\n"
    "       torvel-font show NAME.FNT [LETTERS]\n"
    "       torvel-font specimen NAME.FNT OUT.png\n"
    "Imports a BDF, PCF (.pcf.gz) or PSF (.psf.gz) bitmap font as NAME.FNT, its\n"
    "letters in proportion on paper unless --height (rows a letter) and --width\n"
    "(columns of a capital) say otherwise, with the letters drawn by hand in\n"
    "FILE in place of the imported ones; shows a font's letters as text;\n"
    "prints a font's sample sheet as a PNG image through the preview.\n";

// Reports a failure about a file; the exit status.
int fail(const char* file, const std::string& reason) {
    // The message reads as a sentence, the file's name followed by the reason, as in "X.FNT cannot
    // be opened".
    std::fprintf(stderr, "torvel-font: %s %s\n", file, reason.c_str());
    return 1;
}

int number_arg(const char* text, const char* option) {
    char* end = nullptr;
    // The number is read in base 10, and the whole text must be digits: "12x" stops strtol at 'x'
    // and is refused, as are empty text, "-3" and "100". A refusal ends the program at once with
    // status 2.
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 99) {
        std::fprintf(stderr, "torvel-font: %s needs a number from 0 to 99, not \"%s\"\n", option, text);
        std::exit(2);
    }
    return static_cast<int>(v);
}

int import_font(int argc, char** argv) {
    if (argc < 4) {
        std::fputs(usage_text, stderr);
        return 2;
    }
    const std::string source = argv[2];
    std::string target = argv[3];
    // Any other ending gets .FNT appended: "thin" becomes "thin.FNT", and "thin.Fnt" becomes
    // "thin.Fnt.FNT".
    if (!target.ends_with(".FNT") && !target.ends_with(".fnt")) target += ".FNT";
    tvfont::SizeRequest request;
    std::string letters_file;
    for (int i = 4; i < argc; ++i) {
        // An option last on the line, without its value, falls through to the unknown-option
        // branch. Options not given keep SizeRequest's defaults.
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--height") == 0 && has_value) request.rows = number_arg(argv[++i], "--height");
        else if (std::strcmp(argv[i], "--width") == 0 && has_value)
            request.cap_width = number_arg(argv[++i], "--width");
        else if (std::strcmp(argv[i], "--spacing") == 0 && has_value)
            request.spacing = number_arg(argv[++i], "--spacing");
        else if (std::strcmp(argv[i], "--letters") == 0 && has_value) letters_file = argv[++i];
        else {
            std::fprintf(stderr, "torvel-font: unknown option \"%s\"\n%s", argv[i], usage_text);
            return 2;
        }
    }
    std::string bytes;
    std::vector<int> missing;
    tvfont::FontDims dims;
    try {
        const tvfont::SourceFont font = tvfont::read_source_font(source);
        // The cell size is settled first, because the hand-drawn letters are read at these
        // dimensions.
        dims = tvfont::choose_dims(font, request);
        std::map<int, tvfont::Grid> drawn;
        // A separate try makes an error in the letters file get reported under that file's name
        // rather than under the source font's.
        try {
            if (!letters_file.empty()) drawn = tvfont::read_hand_letters(letters_file, dims);
        } catch (const tvfont::ImportError& e) {
            std::fprintf(stderr, "torvel-font: %s %s\n", letters_file.c_str(), e.what());
            return 1;
        }
        // missing collects the codes that are reported below as having no glyph and being left
        // empty.
        bytes = tvfont::build_font_file(font, dims, missing, drawn);
    } catch (const tvfont::ImportError& e) {
        std::fprintf(stderr, "torvel-font: %s %s\n", source.c_str(), e.what());
        return 1;
    }
    try {
        // Whole under a temporary name, then renamed into place: a failed
        // write leaves no half-written font.
        tv::write_whole_path(target, bytes);
    } catch (const tv::ProgramError&) {
        return fail(target.c_str(), "cannot be written");
    }
    std::printf("%s: capital height %d, capital width %d, spacing %d, lower-case height %d, descender %d\n",
                target.c_str(), dims.cap_height, dims.cap_width, dims.spacing, dims.lower_height, dims.descender);
    if (!missing.empty()) {
        std::printf("No glyph in %s for %zu codes, left empty:", source.c_str(), missing.size());
        for (int c : missing) std::printf(" %d", c);
        std::printf("\n");
    }
    return 0;
}

int show_font(int argc, char** argv) {
    if (argc < 3) {
        std::fputs(usage_text, stderr);
        return 2;
    }
    std::vector<unsigned char> raw;
    // The file is read whole, up to max_font_bytes. Each refusal that read_regular_file reports as
    // an errno value gets its own message.
    switch (tv::read_regular_file(argv[2], tvfont::max_font_bytes, raw)) {
        case 0: break;
        case EISDIR: return fail(argv[2], "is a folder, not a font file");
        case ENODEV: return fail(argv[2], "is not a regular file (a device, a pipe or the like)");
        case EFBIG: return fail(argv[2], "is not a font file (larger than any font file)");
        default: return fail(argv[2], "cannot be opened");
    }
    // The header is parsed only when at least 20 bytes are present, so anything shorter is refused
    // first.
    if (raw.size() < 20) return fail(argv[2], "is not a font file");
    const tv::FontDims dims = tv::parse_font_header(raw.data(), raw.size());
    // These are computed before the check so that the refusal can say what size of letter the
    // header describes.
    const int rows = tv::letter_rows(dims), cells = tv::letter_cells(dims);
    if (!tv::dims_usable(dims)) {
        std::fprintf(stderr, "torvel-font: %s is not a font file (letters of %d rows by %d columns)\n", argv[2], rows,
                     cells);
        return 1;
    }
    std::printf("capital height %d, capital width %d, spacing %d, lower-case height %d, descender %d\n",
                dims.cap_height, dims.cap_width, dims.spacing, dims.lower_height, dims.descender);
    const int length = tv::record_length(dims);
    // This is the last code whose record the file's size leaves room for, given the record length.
    const int highest = tv::highest_letter_code(static_cast<std::int64_t>(raw.size()), length);
    std::vector<int> codes;
    if (argc > 3)
        // Typed as text of the terminal: UTF-8, mapped to code page 437
        // as the letters of a print file are.
        for (const char c : tv::utf8_to_cp437(argv[3])) codes.push_back(static_cast<unsigned char>(c));
    else
        for (int c = tv::first_letter_code; c <= tv::last_drawn_code; ++c) codes.push_back(c);
    std::vector<std::uint8_t> dots;
    for (int code : codes) {
        // As the print run reads it: no letter below 33 or past the highest code.
        const bool has_record = code >= tv::first_letter_code && code <= highest;
        const auto at = static_cast<std::size_t>(has_record ? tv::letter_offset(code, length) : 0);
        // n counts the bytes from the record's start to the end of the file. A code without a
        // record, or one whose record starts past the end, gets 0, and the pointer then goes to
        // the file's start with no bytes to read.
        const std::size_t n = has_record && at < raw.size() ? raw.size() - at : 0;
        tv::record_dots(dims, raw.data() + (n ? at : 0), n, dots);
        std::printf("%d:\n", code);
        for (int r = 0; r < rows; ++r) {
            std::string line;
            // dots is stored row by row: with 10 cells, row 2 column 3 is index 23. '#' marks a
            // dot and '.' marks none.
            for (int c = 0; c < cells; ++c) line += dots[static_cast<std::size_t>(r * cells + c)] ? '#' : '.';
            std::printf("%s\n", line.c_str());
        }
    }
    return 0;
}

int specimen(int argc, char** argv) {
    // The command takes exactly the font and the image, so any extra word is a usage error.
    if (argc != 4) {
        std::fputs(usage_text, stderr);
        return 2;
    }
    try {
        tvfont::write_specimen(argv[2], argv[3]);
    } catch (const tvfont::ImportError& e) {
        return fail(argv[2], e.what());
    } catch (const tvfont::SpecimenOutputError& e) {
        return fail(argv[3], e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvel-font: the specimen of %s was not printed: %s\n", argv[2], e.what());
        return 1;
    }
    std::printf("%s: the specimen of %s\n", argv[3], argv[2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The first word picks the command; an unrecognised word, or no word at all, shows the usage.
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0) return import_font(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "show") == 0) return show_font(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "specimen") == 0) return specimen(argc, argv);
    std::fputs(usage_text, argc >= 2 && std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
    // --help is the only case that exits 0 without running a command; every other case that
    // reaches this line exits 2.
    return argc >= 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
}
