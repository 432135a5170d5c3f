// How the bytes of a print file become the code page 437 letters that
// print: UTF-8 files are recognised and mapped, tabs are expanded. The
// page buffer holds the letters after this, so the screen's progress shows
// what prints.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace tv {

// How the open print file is being read.
struct PrintTextReading {
    bool utf8 = false;
    int tab_distance = 8;      // 0: a tab stays one empty cell
    bool first_line = true;    // a UTF-8 byte order mark is dropped from it
};
extern PrintTextReading print_text_reading;

// True when `start` (the first bytes of a file) is valid UTF-8 and holds
// at least one multi-byte sequence. When `whole` is false the file goes
// on past `start`, so a multi-byte sequence cut at its end counts as a
// valid one.
bool looks_like_utf8(std::string_view start, bool whole);

// Chooses the reading of a print file just opened, from the settings
// ("/UTF8", "/CP437", the tab distance) and the file's first 64 KiB.
void choose_print_text_reading(TextReader& reader);

// Replaces each tab by blanks up to the next multiple of `distance`
// columns; distance 0 leaves tabs alone.
void expand_tabs(std::string& line, int distance);

// A line read from the print file, as its letters: decoded as chosen,
// tabs expanded. Throws ProgramError 14 when the expanded line would be
// longer than any line the reader accepts.
void prepare_print_line(std::string& line);

}  // namespace tv
