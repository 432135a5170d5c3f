// Drawn sheets written out: a PDF with a page per sheet (drawn with the
// pin font, its content stream written from the sheet's graphics lines
// by preview/vector_page.h before the sheet gets here, or one image coded
// in CCITT Group 4, preview/pdf_file.h), or a folder of
// 1-bit PNG files (SHEET001.PNG, SHEET002.PNG, ...) through libpng. Each
// sheet is written and forgotten before the next, so memory stays bounded.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/pending_file.h"
#include "preview/escp.h"
#include "preview/g4_coder.h"
#include "preview/pdf_file.h"
#include "preview/pin_font.h"
#include "preview/preview.h"
#include "preview/raster.h"
#include "preview/sheet_folder.h"

namespace tv::preview {

struct Output {
    Format format = Format::pdf;
    Pins kind = Pins::nine;  // the printer's, whose pin font the PDF has
    std::string path;        // the PDF file, or the folder of PNG files
    double width_pt = 0;
    double height_pt = 0;
    Bitmap shape;                          // of every sheet, without words
    std::vector<std::uint32_t> blank_row;  // PNG: a row of a blank sheet
    std::vector<std::uint8_t> blank_png;   // PNG: the file of a blank sheet, once written
    G4Coder g4;                            // PDF: codes each sheet on two cores
    std::vector<std::uint8_t> g4_data;     // PDF: the bitmap coded for the page
    std::vector<std::uint8_t> deflated;    // PDF: the same compressed, or a page's pins
    std::vector<std::uint8_t> deflated_layer;  // PDF: a page's text layer compressed
    PinFonts pin_fonts;                    // PDF: the fonts' objects, once a page uses them
    GlyphsUsed glyphs{};                   // PDF: the font's glyphs the pages show (noted by
                                           // whoever draws the pages' text)
    std::uint32_t letter_font = 0;         // PDF: the text layer's font, once a page uses it
    std::array<bool, 256> letters_used{};  // PDF: the text layer's letters the pages show
    PdfFile pdf;
    std::FILE* file = nullptr;  // the file being written
    std::string file_name;      // its name, for messages
    PendingFile pending;        // PDF: how it takes its name
    SheetFolder folder;         // PNG: where the sheets wait for the job's end
    int write_errno = 0;        // first failed write
    int sheets = 0;
};

// Creates the PDF file or the folder; sheet size in exact units. `title`
// is the PDF's.
// Throws OutputError ("Cannot create X: reason").
void open_output(Output& out, Format format, const std::string& path, std::int32_t sheet_width,
                 std::int64_t sheet_height, const std::string& title = {}, Pins kind = Pins::nine);
// Writes one sheet (its bitmap or its drawn page text, or blank when it has
// neither). Throws OutputError on a write failure.
void write_sheet(Output& out, const Sheet& sheet);
// Completes the output; a PDF takes its name, and PNG sheets their
// places, only when `keep` (the job has sheets). Throws OutputError on a
// write failure.
void close_output(Output& out, bool keep = true);
// Releases everything without reporting (after a failure).
void abandon_output(Output& out) noexcept;

}  // namespace tv::preview
