/*
 * Maps letter indexes to character codes and does the font editor's file work on the font named by
 * settings.default_font in the current folder. hold_font and hold_new_font release any earlier
 * hold before putting the file into font_editor.editing.font. Header writes, letter saves and the
 * resize all write through that held file, while load_letter_dots reads the file by path through
 * the font reader. Records are record_length bytes long; record 1 is the header, so code k's
 * letter sits in record k - 31.
 */
#include "fontedit/font_editing.h"
#include "fontedit/font_editor_state.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/settings.h"
#include "base/text.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/program_error.h"

namespace tv {

const std::string& letter_sequence() {
    static const std::string sequence = [] {
        // 26 capitals, 26 small letters, 10 digits, then 2 and 30 punctuation marks, plus 128
        // codes from 127 to 254: 222 characters, which is letter_count.
        std::string s = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890!\"";
        s += "#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
        for (int code = 127; code <= 254; ++code) s += static_cast<char>(code);
        return s;
    }();
    return sequence;
}

// Index 1 gives 'A' (65) and index 27 gives 'a' (97); the index must lie in 1..222.
int letter_code(int index) {
    // Going through unsigned char makes the codes 127..254 come back positive even where char is
    // signed.
    return static_cast<unsigned char>(letter_sequence()[static_cast<std::size_t>(index - 1)]);
}

int letter_index_of(int code) {
    if (code < 0 || code > 255) return 0;
    const auto at = letter_sequence().find(static_cast<char>(code));
    // find gives a 0-based position, so adding 1 makes it an index; codes 0..32 and 255 are not in
    // the sequence and give 0.
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string font_file_name() { return trim_blanks(settings.default_font) + ".FNT"; }

namespace {

// A font name that names a file of the current folder: 1 to 8 characters
// without separators, wildcards, points or control characters (else the
// bad-file-name error 64).
void check_font_name(const std::string& name) {
    // A blank counts as a control character here (it is not above 32), so "MY FONT" is refused.
    bool ok = !name.empty() && name.size() <= 8;
    for (char c : name)
        ok = ok && static_cast<unsigned char>(c) > 32 && c != '/' && c != '\\' && c != '.' && c != '*' && c != '?' &&
             c != 127;
    if (!ok) throw ProgramError(64, 0, "error 64: not a font name: " + name);
}

}  // namespace

void take_font_into_current_folder() {
    check_font_name(trim_blanks(settings.default_font));
    // Writing here would write an installed font.
    if (current_folder_is_installed_fonts()) throw ProgramError(70, 0, "error 70: the installed fonts' folder");
    const std::string name = font_file_name();
    // An existing local copy is kept as it is, and when neither file exists nothing is made.
    if (file_exists(name)) return;
    const std::string installed = font_path(trim_blanks(settings.default_font));
    if (file_exists(installed)) write_whole_file(name, read_whole_file(installed));
}

namespace {

// The header's fields: what the identity checks compare besides the
// file's identity and length.
constexpr std::size_t header_length = 20;

}  // namespace

void hold_font() {
    // Releasing first means a second hold never leaves an earlier lock or descriptor behind.
    release_font();
    check_font_name(trim_blanks(settings.default_font));
    font_editor.editing.font = hold_file(font_file_name(), header_length);
}

void hold_new_font() {
    release_font();
    check_font_name(trim_blanks(settings.default_font));
    font_editor.editing.font = hold_new_file(font_file_name(), header_record(font_editor.editing.dims), header_length);
}

void release_font() { release_file(font_editor.editing.font); }

// An open descriptor with no lock means another editor holds the font.
bool font_looked_at_only() { return font_editor.editing.font.fd >= 0 && !font_editor.editing.font.locked; }

FontDims held_font_dims() {
    const std::string& head = font_editor.editing.font.head;
    return parse_font_header(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
}

void write_font_header() {
    check_font_name(trim_blanks(settings.default_font));
    if (font_looked_at_only()) return;  // it stays as its editor wrote it
    write_into_held(font_editor.editing.font, 0, header_record(font_editor.editing.dims));
}

void rewrite_header_for_editing() {
    if (font_looked_at_only()) return;  // it stays as its editor wrote it
    write_into_held(font_editor.editing.font, 0, editing_header_record(font_editor.editing.dims));
}

int font_highest_code() {
    return highest_letter_code(std::max<std::int64_t>(0, file_size(font_file_name())),
                               record_length(font_editor.editing.dims));
}

void save_letter(int code, const std::vector<std::uint8_t>& dots) {
    const FontDims& d = font_editor.editing.dims;
    HeldFile& font = font_editor.editing.font;
    const int length = record_length(d);
    // n is the file's record count, header included. For example, 300 bytes at 60 per record gives
    // n = 5, which is the header plus codes 33..36.
    const long n = round_even(static_cast<double>(font.size) / length);
    const int k = code - 31;
    const std::string record = letter_record(d, dots);
    // For code 40, k = 9 > 5: blank letters fill records 6..8, then the letter follows, all
    // written in one go at offset 5 * 60 = 300.
    if (k > n) {
        // A letter with no dot beyond the end adds nothing, so the file doesn't grow with blank
        // records.
        if (std::none_of(dots.begin(), dots.end(), [](std::uint8_t dot) { return dot != 0; })) return;
        std::string bytes;
        for (long r = n + 1; r < k; ++r) bytes += blank_letter_image(d);
        bytes += record;
        write_into_held(font, static_cast<std::int64_t>(n) * length, bytes);
    } else {
        write_into_held(font, static_cast<std::int64_t>(k - 1) * length, record);
    }
    font_editor.editing.highest_code = std::max(font_editor.editing.highest_code, code);
}

std::vector<std::uint8_t> load_letter_dots(int code) {
    std::vector<std::uint8_t> dots;
    // This read goes by path, not through the held descriptor.
    open_letters(resolve_path(font_file_name()), font_editor.editing.dims);
    read_letter(code, dots);
    close_font();
    return dots;
}

void resize_font() {
    const std::string name = font_file_name();
    const FontDims& from = font_editor.editing.old_dims;
    const FontDims& to = font_editor.editing.dims;
    const std::string old_bytes = read_whole_file(name);
    const int old_length = record_length(from);
    // The record count of the old file, header included.
    const long count = old_length > 0 ? round_even(static_cast<double>(old_bytes.size()) / old_length) : 0;
    const int old_w = letter_cells(from);
    const int old_h = letter_rows(from);
    const int new_w = letter_cells(to);
    const int new_h = letter_rows(to);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(count * record_length(to)));
    for (long r = 1; r <= count; ++r) {
        const std::size_t start = static_cast<std::size_t>((r - 1) * old_length);
        for (int row = 0; row < new_h; ++row) {
            for (int col = 0; col < new_w; ++col) {
                // Each old row holds old_w cells followed by two line-end bytes, so the stride is
                // old_w + 2. Cells beyond the old width or height become blanks, and columns
                // beyond the new width are dropped.
                const std::size_t at = start + static_cast<std::size_t>(row * (old_w + 2) + col);
                const bool kept = row < old_h && col < old_w && at < old_bytes.size();
                bytes += kept ? old_bytes[at] : ' ';
            }
            bytes += "\r\n";
        }
    }
    // Record 1 is the header, written as the header write writes it.
    if (count > 0) bytes.replace(0, static_cast<std::size_t>(record_length(to)), header_record(to));
    replace_held_keeping_old(font_editor.editing.font, trim_blanks(settings.default_font) + ".OLD", bytes);
    // old_dims changes only after the replacement has returned.
    font_editor.editing.old_dims = to;
}

}  // namespace tv
