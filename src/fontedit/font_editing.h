// What the screens of the font editor share: the font being edited, its
// dimensions before and after the form, the letter being edited, the
// continuous modes, and the writes that put a font on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "printing/font_file.h"

namespace tv {

struct FontEditing {
    bool make_new = false;  // "Make a new font" rather than "Change a font"
    FontDims dims;          // as the form set them
    FontDims old_dims;      // as the file holds them (change mode)
    int letter_index = 1;   // 1..222, the position in letter_sequence()
    // Never both on; kept from one visit of the grid editor to the next.
    bool continuous_draw = false;
    bool continuous_erase = false;
    int highest_code = 32;  // of the open font
    // The font's file while its letters are edited: locked against other
    // editors, or open to look only when another holds it; every write
    // goes through it.
    HeldFile font;
};

constexpr int letter_count = 222;

// The editable characters in the chooser's order: A..Z, a..z, 1..9 0, the
// other printable characters 33..126, then the codes 127..254.
const std::string& letter_sequence();
// The character code of a letter index (1..222).
int letter_code(int index);
// The index of a character in the sequence, 0 when it has none.
int letter_index_of(int code);

// The font's file in the current folder: default_font + ".FNT".
std::string font_file_name();

// Makes the font's file in the current folder a copy of the installed font
// of that name when only the installed one exists; an installed font is
// never written. Refuses (error 70) when the current folder is the
// installed fonts' folder itself.
void take_font_into_current_folder();

// Holds the font's file in the current folder for this editor (the lock,
// or to look only when another editor holds it).
void hold_font();
// Creates the file of a new font (its header record alone), held from the
// start; refuses (58) when the file exists.
void hold_new_font();
// Gives the font's file up; nothing when none is held.
void release_font();
// True when the font is held open to look only (another editor holds it).
bool font_looked_at_only();
// The dimensions the held font's header gives.
FontDims held_font_dims();

// The header write of the form: the dimensions left-justified, the rest of
// the first record blank. Nothing beyond the first record is touched;
// nothing at all in a font open to look only.
void write_font_header();
// The header rewrite when the grid editor opens: right-justified, the rest
// of the first record from the blank letter image.
void rewrite_header_for_editing();

// The highest letter code of the font's file as it now stands.
int font_highest_code();

// Saves a letter (W x H dots) into its record. A letter beyond the end of
// the file is written after blank letters for the codes between, unless it
// has no dot at all (then nothing is written). On failure the file stays
// exactly as it was. Raises the highest letter code. Every write into the
// font checks first that its file is still the one held, as last written.
void save_letter(int code, const std::vector<std::uint8_t>& dots);

// Reads the dots of a letter through the font reader printing uses.
std::vector<std::uint8_t> load_letter_dots(int code);

// Rewrites the font for the new dimensions (font_editor.editing.dims) from the old
// ones, keeping the previous file as NAME.OLD; dots keep their row and
// column from the top left. The old dimensions then equal the new.
void resize_font();

}  // namespace tv
