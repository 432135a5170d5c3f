// A PDF file of sheets written as it goes: a page is either one 1-bit
// image, already coded in CCITT Group 4, painted black over the whole page
// where its dots are, or a content stream already compressed, with the
// resources it names. Pages are written out one by one; only the place of
// each object and the number of each page are kept, so memory does not
// grow with the sheets' contents.
//
// Objects: 1 is the page tree, written at the end with the catalogue,
// the outline, the document's information, the cross-reference table and
// the trailer; in between, a page is its page object, its content streams
// (one, or two when what the page shows is drawn in two parts, each
// compressed as suits it) and (an image page) its image, and the objects
// its pages share, written where the caller chooses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tv::preview {

struct PdfFile {
    std::FILE* file = nullptr;           // not owned; written from its start
    int write_errno = 0;                 // first failed write; nothing is written after it
    std::uint64_t written = 0;           // bytes so far: where the next object starts
    std::vector<std::uint64_t> offsets;  // of object n at n - 1
    std::vector<std::uint32_t> pages;    // their page objects, in order
    std::string page_box;                // "/MediaBox [ ... ]" and /Rotate, as written for every page
    std::string width;                   // the page's size in points, as written
    std::string height;
    std::string title;                  // the document's, UTF-8 (the print file's name)
    std::vector<std::int32_t> page_of;  // of each page: the print file's page it begins, 0 unknown
};

// Starts the file: the header, and the page tree's number reserved.
// Every page is given a quarter turn anticlockwise for viewing (the
// printed lines run down the sheet, the first at its right edge, so they
// then read left to right, top line first); what the page holds, and what
// a printer prints of it, is the sheet as it left the printer.
void pdf_begin(PdfFile& pdf, std::FILE* file, double width_pt, double height_pt);
// A page showing `g4` (a bitmap of columns x rows pixels coded in Group 4,
// dots coded black) stretched over the whole page, and then `over`, more
// of the content stream, with the fonts `fonts` ("/L 12 0 R") it shows.
void pdf_image_page(PdfFile& pdf, int columns, int rows, const std::vector<std::uint8_t>& g4,
                    const std::string& over = {}, const std::string& fonts = {});
// A page with nothing on it.
void pdf_blank_page(PdfFile& pdf);
// A page drawn by `deflated`, a content stream compressed with zlib, and
// then by `over`, a second one (none when empty), with the resources
// dictionary `resources` ("<< /Font << ... >> >>").
void pdf_drawn_page(PdfFile& pdf, const std::string& resources, const std::vector<std::uint8_t>& deflated,
                    const std::vector<std::uint8_t>& over = {});

// Reserves the number of an object written later; returns it.
std::uint32_t pdf_reserve(PdfFile& pdf);
// Writes an object whose body is `body`, as number `n` when it was
// reserved, else as the next number; returns its number.
std::uint32_t pdf_object(PdfFile& pdf, std::uint32_t n, const std::string& body);
// The same for a stream: `dictionary` holds its entries but /Length
// ("/Filter /FlateDecode "), `data` its n bytes.
std::uint32_t pdf_stream(PdfFile& pdf, std::uint32_t n, const std::string& dictionary, const void* data,
                         std::size_t size);
// Writes the page tree, the outline (an entry a page: "Sheet n — page p",
// or "Sheet n" where the print file's page is not known), the catalogue,
// the document's information (its title, Tor-Vel as its creator, when it
// was made: SOURCE_DATE_EPOCH when set, else now), the cross-reference
// table and the trailer; every reserved object must have been written by then. The
// file is complete (and `write_errno` still 0) only when
// every byte was taken.
void pdf_end(PdfFile& pdf);

// Writes a ToUnicode map of one-byte codes whose entries are `mappings`
// ("n beginbfchar ... endbfchar" blocks); returns its object's number.
std::uint32_t write_to_unicode(PdfFile& pdf, const std::string& mappings);

// A number as written in the file: at most four decimals, no trailing
// zeros ("612", "1008.3333").
std::string pdf_number(double v);

// A text string of the file: UTF-16BE with its byte order mark, in hex, so
// that any name reads back as it was (bytes that are not UTF-8 as U+FFFD).
std::string pdf_text_string(std::string_view utf8);

}  // namespace tv::preview
