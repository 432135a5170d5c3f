// How the bytes of a print file become the code page 437 letters that
// print: UTF-8 files are recognised and mapped, tabs are expanded. The
// page buffer holds the letters after this, so the screen's progress shows
// what prints.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/program_error.h"

namespace tv {

// How the open print file is being read.
struct PrintTextReading {
    bool utf8 = false;
    int tab_distance = 8;    // 0: a tab stays one empty cell
    bool first_line = true;  // a UTF-8 byte order mark is dropped from it
    int line_number = 0;     // lines of the file prepared so far
    // Read as code page 437 only because the first 64 KiB held nothing
    // beyond ASCII: the lines after them are watched for UTF-8.
    bool watching = false;
    int late_utf8_line = 0;      // the first watched line holding UTF-8 letters
    bool late_not_utf8 = false;  // a watched line holds bytes that are no UTF-8
};

// True when `start` (the first bytes of a file) is valid UTF-8 and holds
// at least one multi-byte sequence. When `whole` is false the file goes
// on past `start`, so a multi-byte sequence cut at its end counts as a
// valid one.
bool looks_like_utf8(std::string_view start, bool whole);

// What the closing line says of the reading: when a file read as code
// page 437 only for its ASCII start holds valid UTF-8 letters further on
// (and nothing that is not UTF-8), the line where they begin and the
// option that reads them as UTF-8. Empty otherwise.
std::string reading_advice();

// Why a print file just opened is not read: a file that begins with a
// UTF-16 byte order mark (every other byte of its text would print as a
// blank), unless "/CP437" asks for its bytes as they are. Empty when it
// is read.
std::string unread_text_reason(TextReader& reader);

// Chooses the reading of a print file just opened, from the settings
// ("/UTF8", "/CP437", the tab distance) and the file's first 64 KiB.
void choose_print_text_reading(TextReader& reader);

// Replaces each tab by blanks up to the next multiple of `distance`
// columns; distance 0 leaves tabs alone.
void expand_tabs(std::string& line, int distance);

// A line read from the print file, as its letters: decoded as chosen,
// tabs expanded. Throws line_too_long when the line has more letters
// than max_line_length.
void prepare_print_line(std::string& line);

// The failure of a print file line with more letters than a line holds:
// error 14, at the line's number (1 for the file's first line).
ProgramError line_too_long(int line_number);

}  // namespace tv
