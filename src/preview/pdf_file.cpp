#include "preview/pdf_file.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <string_view>

namespace tv::preview {

namespace {

constexpr std::uint32_t page_tree = 1;

// Offsets in the cross-reference table have ten digits.
constexpr std::uint64_t largest_offset = 9'999'999'999;

void put(PdfFile& pdf, const void* data, std::size_t n) {
    if (pdf.write_errno || n == 0) return;
    errno = 0;
    if (std::fwrite(data, 1, n, pdf.file) != n) {
        pdf.write_errno = errno ? errno : EIO;
        return;
    }
    pdf.written += n;
}

void put(PdfFile& pdf, std::string_view text) { put(pdf, text.data(), text.size()); }

// Starts the next object; returns its number.
std::uint32_t begin_object(PdfFile& pdf) {
    pdf.offsets.push_back(pdf.written);
    const auto n = static_cast<std::uint32_t>(pdf.offsets.size());
    put(pdf, std::to_string(n) + " 0 obj\n");
    return n;
}

// Starts object `n`, whose number was reserved earlier.
void begin_reserved(PdfFile& pdf, std::uint32_t n) {
    pdf.offsets[n - 1] = pdf.written;
    put(pdf, std::to_string(n) + " 0 obj\n");
}

// Starts object n if reserved (not 0), else the next one.
std::uint32_t begin_either(PdfFile& pdf, std::uint32_t n) {
    if (n == 0) return begin_object(pdf);
    begin_reserved(pdf, n);
    return n;
}

std::uint32_t stream_object(PdfFile& pdf, std::uint32_t reserved, const std::string& dictionary, const void* data,
                            std::size_t n) {
    const std::uint32_t number = begin_either(pdf, reserved);
    put(pdf, "<< " + dictionary + "/Length " + std::to_string(n) + " >>\nstream\n");
    put(pdf, data, n);
    put(pdf, "\nendstream\nendobj\n");
    return number;
}

void stream_object(PdfFile& pdf, const std::string& dictionary, const void* data, std::size_t n) {
    stream_object(pdf, 0, dictionary, data, n);
}

// The page object with its resources; its content stream follows as the
// next object.
void page_object(PdfFile& pdf, const std::string& resources) {
    const std::uint32_t n = begin_object(pdf);
    pdf.pages.push_back(n);
    put(pdf, "<< /Type /Page /Parent " + std::to_string(page_tree) + " 0 R " + pdf.page_box + " /Resources " +
                 resources + " /Contents " + std::to_string(n + 1) + " 0 R >>\nendobj\n");
}

// A number of points as written in the file: at most four decimals, no
// trailing zeros ("612", "1008.3333").
std::string pdf_number(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

void pdf_begin(PdfFile& pdf, std::FILE* file, double width_pt, double height_pt, bool turn) {
    pdf = PdfFile{};
    pdf.file = file;
    pdf.width = pdf_number(width_pt);
    pdf.height = pdf_number(height_pt);
    pdf.page_box = "/MediaBox [ 0 0 " + pdf.width + " " + pdf.height + " ]";
    if (turn) pdf.page_box += " /Rotate 270";
    // The comment of bytes above 127 tells file transfers the file is binary.
    put(pdf, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    pdf.offsets.push_back(0);  // the page tree, written at the end
}

void pdf_image_page(PdfFile& pdf, int columns, int rows, const std::vector<std::uint8_t>& g4) {
    // The image follows the page and its content stream.
    page_object(pdf, "<< /XObject << /Im " + std::to_string(pdf.offsets.size() + 3) + " 0 R >> >>");
    const std::string content = "q " + pdf.width + " 0 0 " + pdf.height + " 0 0 cm /Im Do Q";
    stream_object(pdf, "", content.data(), content.size());
    // An image mask paints where its samples are 0: the dots, decoded as
    // black with BlackIs1 false.
    const std::string w = std::to_string(columns);
    const std::string h = std::to_string(rows);
    stream_object(pdf,
                  "/Type /XObject /Subtype /Image /Width " + w + " /Height " + h +
                      " /ImageMask true /BitsPerComponent 1 /Filter /CCITTFaxDecode"
                      " /DecodeParms << /K -1 /Columns " +
                      w + " /Rows " + h + " /BlackIs1 false >> ",
                  g4.data(), g4.size());
}

void pdf_blank_page(PdfFile& pdf) {
    page_object(pdf, "<< >>");
    stream_object(pdf, "", nullptr, 0);
}

void pdf_drawn_page(PdfFile& pdf, const std::string& resources, const std::vector<std::uint8_t>& deflated) {
    page_object(pdf, resources);
    stream_object(pdf, "/Filter /FlateDecode ", deflated.data(), deflated.size());
}

std::uint32_t pdf_reserve(PdfFile& pdf) {
    pdf.offsets.push_back(0);
    return static_cast<std::uint32_t>(pdf.offsets.size());
}

std::uint32_t pdf_object(PdfFile& pdf, std::uint32_t n, const std::string& body) {
    const std::uint32_t number = begin_either(pdf, n);
    put(pdf, body + "\nendobj\n");
    return number;
}

std::uint32_t pdf_stream(PdfFile& pdf, std::uint32_t n, const std::string& dictionary, const void* data,
                         std::size_t size) {
    return stream_object(pdf, n, dictionary, data, size);
}

void pdf_end(PdfFile& pdf) {
    begin_reserved(pdf, page_tree);
    put(pdf, "<< /Type /Pages /Kids [");
    for (std::size_t i = 0; i < pdf.pages.size(); ++i)
        put(pdf, (i % 10 == 0 ? "\n" : " ") + std::to_string(pdf.pages[i]) + " 0 R");
    put(pdf, " ]\n/Count " + std::to_string(pdf.pages.size()) + " >>\nendobj\n");
    const std::uint32_t catalog = begin_object(pdf);
    put(pdf, "<< /Type /Catalog /Pages " + std::to_string(page_tree) + " 0 R >>\nendobj\n");

    const std::uint64_t xref = pdf.written;
    if (xref > largest_offset && !pdf.write_errno) pdf.write_errno = EFBIG;
    put(pdf, "xref\n0 " + std::to_string(pdf.offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (const std::uint64_t at : pdf.offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010" PRIu64 " 00000 n \n", at);
        put(pdf, entry, 20);
    }
    put(pdf, "trailer\n<< /Size " + std::to_string(pdf.offsets.size() + 1) + " /Root " + std::to_string(catalog) +
                 " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
}

}  // namespace tv::preview
