#include "preview/sheet_writer.h"

#include <png.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "preview/deflate.h"
#include "preview/g4_coder.h"
#include "preview/text_layer.h"
#include "preview/vector_page.h"

namespace tv::preview {

// The bitmap's rows are handed to libpng as bytes, pixel 0 in the low bit
// of the first byte: the words' bytes must lie lowest first.
static_assert(std::endian::native == std::endian::little, "the 1-bit sheet layout assumes a little-endian machine");

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& name, int err) {
    throw OutputError("Cannot " + what + " " + name + ": " + std::strerror(err ? err : EIO), err, what == "create");
}

[[noreturn]] void fail(const std::string& what, const std::string& name, const std::string& why) {
    throw OutputError("Cannot " + what + " " + name + ": " + why, 0);
}

// Creates `out.file_name`: a PDF to be named when complete
// (files/pending_file.h), a sheet in the job's work folder.
void create_file(Output& out, const std::string& work_path = {}) {
    const int fd = work_path.empty() ? open_pending(out.pending, out.file_name)
                                     : ::open(work_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    out.file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out.file) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        drop_pending(out.pending);
        fail("create", out.file_name, err);
    }
    std::setvbuf(out.file, nullptr, _IOFBF, 1 << 20);
}

// Gives the written file its own name, or drops it.
void settle_file(Output& out, bool keep) {
    if (!keep) return drop_pending(out.pending);
    if (const int err = name_pending(out.pending)) fail("create", out.file_name, err);
}

// Closes the current file, reporting a failure to write its last bytes.
void close_file(Output& out) {
    std::FILE* f = out.file;
    out.file = nullptr;
    if (!f) return;
    errno = 0;
    const bool flushed = std::fflush(f) == 0;
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if ((!flushed || !closed) && !out.write_errno) out.write_errno = err ? err : EIO;
}

// Throws when a write to the PDF failed.
void check_pdf(Output& out) {
    if (!out.write_errno) out.write_errno = out.pdf.write_errno;
    if (out.write_errno) fail("write", out.file_name, out.write_errno);
}

// The level a page's two content streams are compressed at, each apart
// (compressed together, each spoils the other's codes): igzip's fastest
// level with a search. The pins' runs are cut on a grid that repeats from
// pass to pass (preview/vector_page.cpp), so its quick matching finds the
// passes' repeats; a slower, further-searching deflater takes a fifth
// fewer bytes again for five to eight times the time, most of the page's.
constexpr int content_level = 1;

void write_pdf_page(Output& out, const Sheet& sheet) {
    const Bitmap& b = sheet.bitmap;
    if (out.format == Format::pdf && sheet.text_size) {
        const std::size_t pins = sheet.text_size - sheet.layer_size;
        deflate_text({sheet.text.data(), pins}, out.deflated, content_level);
        out.deflated_layer.clear();
        if (sheet.layer_size) deflate_text({sheet.text.data() + pins, sheet.layer_size}, out.deflated_layer, content_level);
        if (!out.pin_fonts.pin) out.pin_fonts = {pdf_reserve(out.pdf), pdf_reserve(out.pdf)};
        if (sheet.lettered && !out.letter_font) out.letter_font = pdf_reserve(out.pdf);
        std::string fonts = std::string("<< /Font << ") + pin_font_name + " " + std::to_string(out.pin_fonts.pin) +
                            " 0 R " + raised_font_name + " " + std::to_string(out.pin_fonts.raised) + " 0 R";
        if (sheet.lettered)
            fonts += std::string(" ") + letter_font_name + " " + std::to_string(out.letter_font) + " 0 R";
        pdf_drawn_page(out.pdf, fonts + " >> >>", out.deflated, out.deflated_layer);
    } else if (is_blank(b)) {
        pdf_blank_page(out.pdf);
    } else {
        // A sheet of images, or one too busy to draw as shapes with its
        // text (preview/busy_sheet.h).
        encode_g4(out.g4, b, out.g4_data);
        if (sheet.lettered && !out.letter_font) out.letter_font = pdf_reserve(out.pdf);
        pdf_image_page(out.pdf, b.width, b.height, out.g4_data, sheet.lettered ? sheet.text : std::string(),
                       sheet.lettered ? std::string(letter_font_name) + " " + std::to_string(out.letter_font) + " 0 R"
                                      : std::string());
    }
    out.pdf.page_of.push_back(sheet.page);
    check_pdf(out);
}

// libpng's failures end its call through longjmp; the message is kept.
struct PngState {
    Output* out;
    char message[200];
    std::vector<std::uint8_t>* copy;  // also gets the file's bytes, when set
};

extern "C" void on_png_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void on_png_warning(png_structp, png_const_charp) {}

extern "C" void png_to_file(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    Output* out = state->out;
    if (state->copy) state->copy->insert(state->copy->end(), data, data + length);
    errno = 0;
    if (std::fwrite(data, 1, length, out->file) != length) {
        out->write_errno = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}

extern "C" void png_flush_nothing(png_structp) {}

// Pixels per metre of the drawn sheets, for the file's pHYs.
constexpr png_uint_32 pixels_per_metre = static_cast<png_uint_32>(render_dpi / 0.0254 + 0.5);

// The sheet as a 1-bit grey PNG with the paper white: the bitmap's rows go
// in as they are, libpng turns each byte's bit order round (pixel 0 is the
// low bit here, the high bit in PNG) and the dots to 0. Rows are coded as
// the difference from the row above and run-length compressed, which a
// printed sheet's many repeated and blank rows take best. Holds no object
// with a destructor: libpng leaves it through longjmp. False on failure.
bool code_png(png_structp png, png_infop info, const Bitmap& shape, const Bitmap& sheet,
              const std::uint32_t* blank_row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(shape.width), static_cast<png_uint_32>(shape.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, pixels_per_metre, pixels_per_metre, PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_set_packswap(png);
    png_set_invert_mono(png);
    const bool blank = is_blank(sheet);
    for (int y = 0; y < shape.height; ++y) {
        const bool inked = !blank && y >= sheet.ink_top && y <= sheet.ink_bottom;
        const std::uint32_t* row =
            inked ? sheet.words.data() + static_cast<std::size_t>(y) * sheet.words_per_row : blank_row;
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, info);
    return true;
}

void write_png_file(Output& out, const Sheet& sheet) {
    out.file_name = out.path + "/" + sheet_name(sheet.number);
    out.write_errno = 0;
    create_file(out, sheet_work_path(out.folder, sheet.number));
    ++out.folder.sheets;
    // Every blank sheet of a job is the same file: coded once, then copied.
    const bool blank = is_blank(sheet.bitmap);
    if (blank && !out.blank_png.empty()) {
        errno = 0;
        if (std::fwrite(out.blank_png.data(), 1, out.blank_png.size(), out.file) != out.blank_png.size())
            out.write_errno = errno ? errno : EIO;
        close_file(out);
        if (out.write_errno) fail("write", out.file_name, out.write_errno);
        return;
    }
    PngState state{&out, "out of memory", blank ? &out.blank_png : nullptr};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &state, png_to_file, png_flush_nothing);
        written = code_png(png, info, out.shape, sheet.bitmap, out.blank_row.data());
    }
    png_destroy_write_struct(&png, &info);
    close_file(out);
    if (out.write_errno || !written) out.blank_png.clear();
    if (out.write_errno) fail("write", out.file_name, out.write_errno);
    if (!written) fail("write", out.file_name, std::string(state.message));
}

}  // namespace

void open_output(Output& out, Format format, const std::string& path, std::int32_t sheet_width,
                 std::int64_t sheet_height, const std::string& title, Pins kind) {
    out.format = format;
    out.kind = kind;
    out.path = path;
    out.width_pt = sheet_width * 72.0 / x_units_per_inch;
    out.height_pt = sheet_height * 72.0 / y_units_per_inch;
    out.shape = bitmap_shape(sheet_width, sheet_height);
    out.file_name = path;
    if (format == Format::png) {
        out.blank_row.assign(static_cast<std::size_t>(out.shape.words_per_row), 0);
        open_sheet_folder(out.folder, path);
        return;
    }
    create_file(out);
    pdf_begin(out.pdf, out.file, out.width_pt, out.height_pt);
    out.pdf.title = title;
    check_pdf(out);
}

void write_sheet(Output& out, const Sheet& sheet) {
    if (out.format != Format::png) write_pdf_page(out, sheet);
    else write_png_file(out, sheet);
    ++out.sheets;
}

void close_output(Output& out, bool keep) {
    if (out.format == Format::png) {
        if (keep) settle_sheet_folder(out.folder);
        drop_sheet_folder(out.folder);
        return;
    }
    if (out.pin_fonts.pin) write_pin_fonts(out.pdf, out.pin_fonts, out.glyphs, out.kind);
    if (out.letter_font) write_letter_font(out.pdf, out.letter_font, out.letters_used);
    pdf_end(out.pdf);
    out.write_errno = out.pdf.write_errno;
    close_file(out);
    if (out.write_errno) settle_file(out, false);
    check_pdf(out);
    settle_file(out, keep);
}

void abandon_output(Output& out) noexcept {
    if (out.file) std::fclose(out.file);
    out.file = nullptr;
    drop_pending(out.pending);
    drop_sheet_folder(out.folder);
}

}  // namespace tv::preview
