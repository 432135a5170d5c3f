// The text layer: the print file's lines as the program printed them,
// written on each page as invisible text (rendering mode 3) lying over the
// printed letters, so that a viewer's search finds them on the sheet and
// copying gives the line. The program sends its lines beside the stream,
// on a descriptor of their own, as records of this form:
//
//   title N\n  then N bytes (the print file's name, UTF-8) and \n
//   line PAGE Y X ACROSS ADVANCE N\n  then N letters and \n
//
// A line's letters are code page 437 bytes, its tabs already the spaces
// they became; it runs down the sheet, its letters' tops towards the
// sheet's right edge. Y is where its first letter's dots begin, 1/216 inch
// of paper from the top of sheet 1, and each letter begins ADVANCE further
// on (its box on the page reaches to the next letter); X is the left edge of its
// letters, 1/1440 inch from the sheet's left edge, and they are ACROSS
// wide. PAGE is the print file's page.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "preview/pdf_file.h"

namespace tv::preview {

struct TextLine {
    std::int32_t page = 0;
    std::int64_t y = 0;
    std::int32_t x = 0;
    std::int32_t across = 0;
    std::int32_t advance = 0;
    std::string letters;
};

// The records read so far, and the lines not yet placed on every sheet
// they reach, in the order they lie down the sheets.
struct TextRecords {
    std::string unread;  // the start of a record not yet whole
    std::string title;
    bool has_title = false;
    std::deque<TextLine> lines;
};

// The text that is not a record of the form above.
struct TextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes more bytes of the records. Throws TextError for bytes that are not
// records.
void read_text_records(TextRecords& records, std::string_view bytes);

// Whether every record read is whole.
inline bool records_whole(const TextRecords& records) { return records.unread.empty(); }

// The name the pages' resources give the text layer's font.
constexpr const char* letter_font_name = "/L";

// Appends to `content` the text of the lines that begin letters on the
// sheet whose top is `sheet_top` (1/216 inch of paper from the top of
// sheet 1) and which is `sheet_height` long, on a page `height_pt` high,
// noting the letters in `used`; lines that end on it are dropped. Returns
// the print file's page of the first line on the sheet (0 when none).
std::int32_t place_text(TextRecords& records, std::int64_t sheet_top, std::int64_t sheet_height, double height_pt,
                        std::string& content, std::array<bool, 256>& used);

// Writes the text layer's font as object `font`: a Type 3 font whose
// glyphs draw nothing, a unit wide and high, with a ToUnicode map that
// gives each code page 437 letter of `used` its Unicode character.
void write_letter_font(PdfFile& pdf, std::uint32_t font, const std::array<bool, 256>& used);

}  // namespace tv::preview
