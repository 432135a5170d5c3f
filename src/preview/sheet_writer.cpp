#include "preview/sheet_writer.h"

#include <cairo-pdf.h>
#include <png.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "preview/g4_coder.h"

namespace tv::preview {

// The bitmap's words are handed to cairo as a 1-bit image, whose bit order
// follows the machine's byte order.
static_assert(std::endian::native == std::endian::little,
              "the 1-bit sheet layout assumes a little-endian machine");

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& name, int err) {
    throw OutputError("Cannot " + what + " " + name + ": " + std::strerror(err ? err : EIO), err);
}

[[noreturn]] void fail(const std::string& what, const std::string& name, const std::string& why) {
    throw OutputError("Cannot " + what + " " + name + ": " + why, 0);
}

// The name of the file being written, for remove_partial_output; `ready`
// is clear while it changes.
char partial_name[4096];
volatile std::sig_atomic_t partial_ready = 0;

void set_partial(const std::string& name) {
    partial_ready = 0;
    const std::size_t n = std::min(name.size(), sizeof partial_name - 1);
    std::memcpy(partial_name, name.data(), n);
    partial_name[n] = '\0';
    partial_ready = !name.empty() && n == name.size();
}

// Creates `out.file_name` under its temporary name beside it; a device or
// a FIFO is written as it is.
void create_file(Output& out) {
    struct stat st;
    const bool special = ::stat(out.file_name.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    out.temp_name = special ? std::string() : out.file_name + ".part";
    set_partial(out.temp_name);
    out.file = std::fopen(special ? out.file_name.c_str() : out.temp_name.c_str(), "wb");
    if (!out.file) {
        const int err = errno;
        set_partial({});
        fail("create", out.file_name, err);
    }
    std::setvbuf(out.file, nullptr, _IOFBF, 1 << 20);
}

// Gives the written file its own name, or drops it.
void settle_file(Output& out, bool keep) {
    const std::string temp = std::move(out.temp_name);
    out.temp_name.clear();
    if (temp.empty()) return;
    if (keep && std::rename(temp.c_str(), out.file_name.c_str()) != 0) {
        const int err = errno;
        std::remove(temp.c_str());
        set_partial({});
        fail("write", out.file_name, err);
    }
    if (!keep) std::remove(temp.c_str());
    set_partial({});
}

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Output*>(closure);
    if (out->write_errno) return CAIRO_STATUS_WRITE_ERROR;
    errno = 0;
    if (std::fwrite(data, 1, length, out->file) != length) {
        out->write_errno = errno ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// Throws when cairo or the file reported a failure.
void check(const Output& out, cairo_status_t status) {
    if (out.write_errno) fail("write", out.file_name, out.write_errno);
    if (status != CAIRO_STATUS_SUCCESS) fail("write", out.file_name, cairo_status_to_string(status));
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

cairo_surface_t* image_of(const Bitmap& b) {
    // cairo only reads the words: the mask is drawn from its coded data.
    auto* data = const_cast<std::uint32_t*>(b.words.data());
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data),
                                               CAIRO_FORMAT_A1, b.width, b.height,
                                               b.words_per_row * 4);
}

void write_pdf_page(Output& out, const Sheet& sheet) {
    const Bitmap& b = sheet.bitmap;
    if (!is_blank(b)) {
        cairo_surface_t* mask = image_of(b);
        // Handed over already coded, so cairo need not compress the bitmap.
        encode_g4(out.g4, b, out.g4_data);
        out.g4_parameters = g4_parameters(b);
        cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_CCITT_FAX, out.g4_data.data(),
                                    out.g4_data.size(), nullptr, nullptr);
        cairo_surface_set_mime_data(
            mask, CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
            reinterpret_cast<const unsigned char*>(out.g4_parameters.data()),
            out.g4_parameters.size(), nullptr, nullptr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_save(out.cr);
        cairo_scale(out.cr, out.width_pt / b.width, out.height_pt / b.height);
        cairo_set_source_rgb(out.cr, 0, 0, 0);
        cairo_mask(out.cr, pattern);
        cairo_restore(out.cr);
        cairo_pattern_destroy(pattern);
        // The page is written out here, while the bitmap still holds it.
        cairo_show_page(out.cr);
        cairo_surface_destroy(mask);
    } else {
        cairo_show_page(out.cr);
    }
    cairo_status_t status = cairo_status(out.cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(out.pdf);
    check(out, status);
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
    png_set_IHDR(png, info, static_cast<png_uint_32>(shape.width),
                 static_cast<png_uint_32>(shape.height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
    char name[32];
    std::snprintf(name, sizeof name, "SHEET%03d.PNG", sheet.number);
    out.file_name = (std::filesystem::path(out.path) / name).string();
    out.write_errno = 0;
    create_file(out);
    // Every blank sheet of a job is the same file: coded once, then copied.
    const bool blank = is_blank(sheet.bitmap);
    if (blank && !out.blank_png.empty()) {
        errno = 0;
        if (std::fwrite(out.blank_png.data(), 1, out.blank_png.size(), out.file) != out.blank_png.size())
            out.write_errno = errno ? errno : EIO;
        close_file(out);
        if (out.write_errno) {
            settle_file(out, false);
            fail("write", out.file_name, out.write_errno);
        }
        settle_file(out, true);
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
    if (out.write_errno || !written) {
        settle_file(out, false);
        if (out.write_errno) fail("write", out.file_name, out.write_errno);
        fail("write", out.file_name, std::string(state.message));
    }
    settle_file(out, true);
}

}  // namespace

void open_output(Output& out, Format format, const std::string& path,
                 std::int32_t sheet_width, std::int64_t sheet_height) {
    out.format = format;
    out.path = path;
    out.width_pt = sheet_width * 72.0 / x_units_per_inch;
    out.height_pt = sheet_height * 72.0 / y_units_per_inch;
    out.shape = bitmap_shape(sheet_width, sheet_height);
    if (out.shape.words_per_row * 4 != cairo_format_stride_for_width(CAIRO_FORMAT_A1, out.shape.width))
        throw std::logic_error("sheet bitmap rows do not match cairo's 1-bit rows");
    out.file_name = path;
    if (format == Format::png) {
        out.blank_row.assign(static_cast<std::size_t>(out.shape.words_per_row), 0);
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (!ec && !std::filesystem::is_directory(path, ec))
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) fail("create", path, ec.value());
        return;
    }
    create_file(out);
    out.pdf = cairo_pdf_surface_create_for_stream(write_to_file, &out, out.width_pt, out.height_pt);
    out.cr = cairo_create(out.pdf);
    check(out, cairo_status(out.cr));
}

void write_sheet(Output& out, const Sheet& sheet) {
    if (out.format == Format::pdf)
        write_pdf_page(out, sheet);
    else
        write_png_file(out, sheet);
    ++out.sheets;
}

void close_output(Output& out, bool keep) {
    if (out.format == Format::png) return;
    cairo_destroy(out.cr);
    out.cr = nullptr;
    cairo_surface_finish(out.pdf);
    const cairo_status_t status = cairo_surface_status(out.pdf);
    cairo_surface_destroy(out.pdf);
    out.pdf = nullptr;
    close_file(out);
    if (out.write_errno || status != CAIRO_STATUS_SUCCESS) settle_file(out, false);
    check(out, status);
    settle_file(out, keep);
}

void abandon_output(Output& out) noexcept {
    if (out.cr) cairo_destroy(out.cr);
    if (out.pdf) cairo_surface_destroy(out.pdf);
    out.cr = nullptr;
    out.pdf = nullptr;
    if (out.file) std::fclose(out.file);
    out.file = nullptr;
    if (!out.temp_name.empty()) std::remove(out.temp_name.c_str());
    out.temp_name.clear();
    set_partial({});
}

void remove_partial_output() noexcept {
    if (partial_ready) ::unlink(partial_name);
}

}  // namespace tv::preview
