/*
 * Writes a PDF as it goes, numbering each object by its place in `offsets`, so object n starts at
 * byte offsets[n - 1]. Every byte passes through `put`, which counts what was taken and keeps the
 * first failure. Numbers are reserved as a 0 placeholder and filled when the object is begun,
 * which lets the page tree (object 1) and the outline come after the pages. Calls must run
 * pdf_begin, then pages and shared objects, then pdf_end, which writes the cross-reference table
 * from `offsets`.
 */
#include "preview/pdf_file.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "charset/cp437.h"

#ifndef TORVEL_VERSION
#error "the creator's version comes from the build"
#endif

namespace tv::preview {

namespace {

// Object 1 only because pdf_begin pushes its placeholder before anything else is numbered.
constexpr std::uint32_t page_tree = 1;

// Offsets in the cross-reference table have ten digits.
constexpr std::uint64_t largest_offset = 9'999'999'999;

// Once write_errno is set every later call writes nothing, so `written` stops growing and the file
// is left short rather than inconsistent.
void put(PdfFile& pdf, const void* data, std::size_t n) {
    if (pdf.write_errno || n == 0) return;
    // Cleared so that a short write that sets no errno is still reported, as EIO.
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
    // The new number is the vector's size after the push: with only the page tree reserved, the
    // first object begun is 2.
    pdf.offsets.push_back(pdf.written);
    const auto n = static_cast<std::uint32_t>(pdf.offsets.size());
    put(pdf, std::to_string(n) + " 0 obj\n");
    return n;
}

// Starts object `n`, whose number was reserved earlier.
void begin_reserved(PdfFile& pdf, std::uint32_t n) {
    // `n` must come from pdf_reserve (1..offsets.size()); its 0 placeholder is replaced by where
    // the object really starts.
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
    // /Length counts the data alone; the newline before endstream is outside it.
    put(pdf, "<< " + dictionary + "/Length " + std::to_string(n) + " >>\nstream\n");
    put(pdf, data, n);
    put(pdf, "\nendstream\nendobj\n");
    return number;
}

void stream_object(PdfFile& pdf, const std::string& dictionary, const void* data, std::size_t n) {
    stream_object(pdf, 0, dictionary, data, n);
}

// The page object with its resources; its content streams, one or two,
// follow as the next objects.
void page_object(PdfFile& pdf, const std::string& resources, int streams = 1) {
    const std::uint32_t n = begin_object(pdf);
    pdf.pages.push_back(n);
    // The content streams are named as n + 1 and n + 2 before they exist, so the caller must begin
    // them next, with no object in between.
    const std::string contents = streams == 1 ? std::to_string(n + 1) + " 0 R"
                                              : "[ " + std::to_string(n + 1) + " 0 R " + std::to_string(n + 2) + " 0 R ]";
    put(pdf, "<< /Type /Page /Parent " + std::to_string(page_tree) + " 0 R " + pdf.page_box + " /Resources " +
                 resources + " /Contents " + contents + " >>\nendobj\n");
}

// When the file is made, as a PDF date in universal time:
// SOURCE_DATE_EPOCH when it is set, so that a build's files can be made
// again byte for byte, else now.
std::string creation_date() {
    std::time_t when = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        const long long v = std::strtoll(epoch, &end, 10);
        // The variable counts only when all of it is a non-negative decimal: "12x" or "-5" leave
        // the time as now.
        if (*end == '\0' && v >= 0) when = static_cast<std::time_t>(v);
    }
    std::tm t{};
    gmtime_r(&when, &t);
    char text[32];
    std::strftime(text, sizeof text, "(D:%Y%m%d%H%M%SZ)", &t);
    return text;
}

// The outline, an entry a page, written as objects after `root`, which is
// the outline's own.
void write_outline(PdfFile& pdf, std::uint32_t root) {
    // Called only with pages present; entry(count - 1) needs count above 0.
    const std::size_t count = pdf.pages.size();
    // The entries take the numbers after the root, in order.
    const auto entry = [root](std::size_t i) { return std::to_string(root + 1 + i) + " 0 R"; };
    pdf_object(pdf, root,
               "<< /Type /Outlines /First " + entry(0) + " /Last " + entry(count - 1) + " /Count " +
                   std::to_string(count) + " >>");
    for (std::size_t i = 0; i < count; ++i) {
        std::string title = "Sheet " + std::to_string(i + 1);
        // `page_of` may be shorter than `pages`; a missing or 0 entry leaves the title as "Sheet
        // n".
        if (i < pdf.page_of.size() && pdf.page_of[i] > 0) title += " \u2014 page " + std::to_string(pdf.page_of[i]);
        std::string body = "<< /Title " + pdf_text_string(title) + " /Parent " + std::to_string(root) + " 0 R";
        if (i > 0) body += " /Prev " + entry(i - 1);
        if (i + 1 < count) body += " /Next " + entry(i + 1);
        body += " /Dest [ " + std::to_string(pdf.pages[i]) + " 0 R /Fit ] >>";
        pdf_object(pdf, 0, body);
    }
}

}  // namespace

std::uint32_t write_to_unicode(PdfFile& pdf, const std::string& mappings) {
    // The code space <00> <FF> makes every code one byte, matching the single-byte fonts the
    // mappings describe.
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" +
        mappings + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return pdf_stream(pdf, 0, "", cmap.data(), cmap.size());
}

std::string pdf_number(double v) {
    // to_chars writes no more than the digits it is asked for, and rounds
    // as printf does; the text layer writes several numbers a line.
    char text[48];
    // Fixed with four decimals, then trimmed: 612 gives "612.0000", then "612."; the trailing
    // point is then dropped to give "612"; -0.00001 gives "-0.0000", then "-0", then "0".
    const auto [end, err] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
    std::string s = err == std::errc{} ? std::string(text, end) : "0";
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string pdf_text_string(std::string_view utf8) {
    std::string out = "<FEFF";
    char hex[8];
    const auto unit = [&](unsigned u) {
        std::snprintf(hex, sizeof hex, "%04X", u);
        out += hex;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const int n = utf8_sequence(utf8, at);
        char32_t c = 0xFFFD;
        // A byte that starts no valid sequence is skipped alone and written as U+FFFD.
        if (n <= 0) {
            ++at;
        } else {
            const auto lead = static_cast<unsigned char>(utf8[at]);
            // The lead keeps 7 - n bits for n above 1: E2 80 94 gives 2, then 0x80, then 0x2014.
            c = n == 1 ? lead : lead & (0x7F >> n);
            for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
            at += static_cast<std::size_t>(n);
        }
        if (c >= 0x10000) {
            // Above the BMP a surrogate pair is written: U+1F600 gives D83D DE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out + ">";
}

void pdf_begin(PdfFile& pdf, std::FILE* file, double width_pt, double height_pt) {
    // Everything is reset, so one PdfFile can write several files in turn.
    pdf = PdfFile{};
    pdf.file = file;
    pdf.width = pdf_number(width_pt);
    pdf.height = pdf_number(height_pt);
    // The same box and quarter turn are repeated in each page object.
    pdf.page_box = "/MediaBox [ 0 0 " + pdf.width + " " + pdf.height + " ] /Rotate 270";
    // The comment of bytes above 127 tells file transfers the file is binary.
    put(pdf, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    pdf.offsets.push_back(0);  // the page tree, written at the end
}

void pdf_image_page(PdfFile& pdf, int columns, int rows, const std::vector<std::uint8_t>& g4, const std::string& over,
                    const std::string& fonts) {
    // The image follows the page and its content stream.
    page_object(pdf, "<< /XObject << /Im " + std::to_string(pdf.offsets.size() + 3) + " 0 R >>" +
                         (fonts.empty() ? "" : " /Font << " + fonts + " >>") + " >>");
    // The matrix scales the image's unit square to the full page; `over` is drawn after it, so on
    // top.
    const std::string content =
        "q " + pdf.width + " 0 0 " + pdf.height + " 0 0 cm /Im Do Q" + (over.empty() ? "" : "\n" + over);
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
    // An empty stream with /Length 0 still gives the page its expected contents object.
    stream_object(pdf, "", nullptr, 0);
}

void pdf_drawn_page(PdfFile& pdf, const std::string& resources, const std::vector<std::uint8_t>& deflated,
                    const std::vector<std::uint8_t>& over) {
    // Two streams are named only when `over` is written as the second one.
    page_object(pdf, resources, over.empty() ? 1 : 2);
    stream_object(pdf, "/Filter /FlateDecode ", deflated.data(), deflated.size());
    if (!over.empty()) stream_object(pdf, "/Filter /FlateDecode ", over.data(), over.size());
}

std::uint32_t pdf_reserve(PdfFile& pdf) {
    // The 0 stays until begin_reserved writes the object; left unwritten, its entry points at the
    // start of the file.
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
    // Written last so the Kids list is complete; ten references a line.
    begin_reserved(pdf, page_tree);
    put(pdf, "<< /Type /Pages /Kids [");
    for (std::size_t i = 0; i < pdf.pages.size(); ++i)
        put(pdf, (i % 10 == 0 ? "\n" : " ") + std::to_string(pdf.pages[i]) + " 0 R");
    put(pdf, " ]\n/Count " + std::to_string(pdf.pages.size()) + " >>\nendobj\n");
    // Reserved after the page tree, so the outline and its entries take the numbers that follow
    // it.
    const std::uint32_t outline = pdf.pages.empty() ? 0 : pdf_reserve(pdf);
    if (outline) write_outline(pdf, outline);
    const std::uint32_t catalog = begin_object(pdf);
    put(pdf, "<< /Type /Catalog /Pages " + std::to_string(page_tree) + " 0 R" +
                 (outline ? " /Outlines " + std::to_string(outline) + " 0 R" : std::string()) + " >>\nendobj\n");
    const std::uint32_t info =
        pdf_object(pdf, 0,
                   "<< /Title " + pdf_text_string(pdf.title) +
                       " /Creator (Tor-Vel " TORVEL_VERSION ") /Producer (Tor-Vel " TORVEL_VERSION ") /CreationDate " +
                       creation_date() + " >>");

    const std::uint64_t xref = pdf.written;
    // A start past ten digits cannot be written; setting EFBIG also stops every later `put`.
    if (xref > largest_offset && !pdf.write_errno) pdf.write_errno = EFBIG;
    // The count adds entry 0, the head of the free list.
    put(pdf, "xref\n0 " + std::to_string(pdf.offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (const std::uint64_t at : pdf.offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010" PRIu64 " 00000 n \n", at);
        // Each entry is exactly 20 bytes, ten digits and " 00000 n \n", as the table's fixed
        // layout requires.
        put(pdf, entry, 20);
    }
    // startxref gives the table's byte offset so a reader can find every object from the end of
    // the file.
    put(pdf, "trailer\n<< /Size " + std::to_string(pdf.offsets.size() + 1) + " /Root " + std::to_string(catalog) +
                 " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
}

}  // namespace tv::preview
