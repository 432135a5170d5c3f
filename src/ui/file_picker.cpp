/*
 * Builds the font and print-file lists kept in ui_state, draws them as list boxes, and moves
 * through their entries. Entries are numbered from 1, and `current` and `first_visible` are kept
 * so that the current entry stays among the rows shown. edit_with_list runs the field editor again
 * and again. Each Up or Down steps the list, copies the new entry into the field and redraws the
 * box, and any other key goes back to the caller. A list must be built before it is shown or
 * edited.
 */
#include "ui/file_picker.h"

#include <algorithm>

#include "base/print_file.h"
#include "base/settings.h"
#include "base/text.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/program_error.h"
#include "platform/screen.h"
#include "ui/field_editor.h"
#include "ui/field_text.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace tv {

namespace {

// Removes every blank, not only the trailing ones, so that an 8-column padded name can be compared
// with the setting.
std::string without_blanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// The box's height is the smaller of the entry count and the rows given, and it is 0 for an empty
// list.
int rows_shown(const FileList& list, const ListBoxPlace& place) {
    return std::min(static_cast<int>(list.names.size()), place.rows);
}

// The current folder is written "./"; a separator is appended in the
// style the path is written in; "~/" is left for the name resolution.
std::string completed_directory(std::string dir) {
    if (trim_blanks(dir).empty()) return "./";
    dir = trim_blanks(dir);
    // "data/x" becomes "data/x/", and "C:\DATA" or a bare "data" gets a backslash because it
    // contains no '/'.
    if (dir.back() != '/' && dir.back() != '\\') dir += dir.find('/') != std::string::npos ? '/' : '\\';
    return dir;
}

}  // namespace

void build_font_list(int rows) {
    // The folder's own fonts hide installed ones of the same name.
    std::vector<std::pair<std::string, bool>> fonts;
    // Fonts of the current folder come first and are marked as not installed.
    for (std::string& name : find_files("", "FNT", 8)) fonts.emplace_back(std::move(name), false);
    for (const std::string& folder : font_folders()) {
        if (folder.empty()) continue;
        for (std::string& name : find_files(folder, "FNT", 8)) fonts.emplace_back(std::move(name), true);
    }
    // The stable sort keeps a local font ahead of an installed one with the same name, and unique
    // keeps the first of each run, so the installed duplicates are dropped.
    std::stable_sort(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    fonts.erase(
        std::unique(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        fonts.end());
    ui_state.font_list = FileList{};
    for (auto& [name, installed] : fonts) {
        ui_state.font_list.names.push_back(left_justified(name, 8));
        ui_state.font_list.installed.push_back(installed);
    }
    const std::string wanted = without_blanks(settings.default_font);
    for (std::size_t i = 0; i < ui_state.font_list.names.size(); ++i)
        if (without_blanks(ui_state.font_list.names[i]) == wanted) {
            // When no name matches the default font, `current` keeps the value FileList{} gives
            // it.
            ui_state.font_list.current = static_cast<int>(i) + 1;
            break;
        }
    // Places the current entry on the last row shown: with rows 7 and current 10, entries 4 to 10
    // are shown.
    ui_state.font_list.first_visible = std::max(1, ui_state.font_list.current - (rows - 1));
}

void build_print_file_list() {
    // The completed directory is written back into the settings as well as used for the search.
    settings.data_directory = completed_directory(settings.data_directory);
    ui_state.print_file_list = FileList{};
    ui_state.print_file_list.names = files_named_with(settings.data_directory, "PRN");
    ui_state.print_file_list.shown = names_told_apart(ui_state.print_file_list.names);
    ui_state.print_file_list.installed.assign(ui_state.print_file_list.names.size(), false);
    // The print file's entry: its own name, else one shown alike.
    const std::string open = print_file_to_open();
    const std::string base = open.substr(open.find_last_of("/\\") + 1);  // npos + 1 == 0
    const auto& names = ui_state.print_file_list.names;
    auto at = std::find(names.begin(), names.end(), base);
    // Without an exact name, the first entry whose screen form matches the base name is taken.
    if (at == names.end())
        at = std::find_if(names.begin(), names.end(),
                          [&](const std::string& name) { return screen_name(name) == screen_name(base); });
    if (at != names.end()) ui_state.print_file_list.current = static_cast<int>(at - names.begin()) + 1;
    // Shows the current entry on the seventh row at most: current 9 gives first_visible 3.
    ui_state.print_file_list.first_visible = std::max(1, ui_state.print_file_list.current - 6);
}

std::vector<std::string> names_told_apart(const std::vector<std::string>& names) {
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(screen_name(name));
    const auto count = [&shown](const std::string& text) { return std::count(shown.begin(), shown.end(), text); };
    std::vector<std::string> told = shown;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (count(shown[i]) > 1) told[i] = screen_text(names[i]);
    for (std::size_t i = 0; i < told.size(); ++i) {
        const auto same = std::count(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(i), told[i]);
        // A text already seen earlier in the list gets "~" and a number appended.
        if (same > 0) told[i] += "~" + std::to_string(same + 1);
    }
    return told;
}

std::string shown_entry(const FileList& list, int entry) {
    const auto i = static_cast<std::size_t>(entry - 1);
    // A list without shown texts, such as the font list, derives each one from its name.
    return list.shown.empty() ? screen_name(list.names[i]) : list.shown[i];
}

// An exact match of the shown text wins at once. Otherwise a capitalised comparison is accepted
// only when exactly one entry matches, and the result is 0 when none or several do.
int entry_shown_as(const FileList& list, std::string_view shown) {
    const std::string exact = trimmed_end(std::string(shown));
    const std::string wanted = trimmed_end(screen_capitals(shown));
    int alike = 0, alike_count = 0;
    for (int entry = 1; entry <= static_cast<int>(list.names.size()); ++entry) {
        const std::string name = trimmed_end(shown_entry(list, entry));
        if (name == exact) return entry;
        if (trimmed_end(screen_name(list.names[static_cast<std::size_t>(entry - 1)])) == wanted && ++alike_count == 1)
            alike = entry;
    }
    return alike_count == 1 ? alike : 0;
}

int add_font(const std::string& name, bool installed) {
    auto& names = ui_state.font_list.names;
    // The names must already be in ascending order. A name that is already present is not added
    // again, and its existing 1-based position is returned.
    const auto at = std::lower_bound(names.begin(), names.end(), name);
    const auto index = at - names.begin();
    if (at == names.end() || *at != name) {
        names.insert(at, name);
        ui_state.font_list.installed.insert(ui_state.font_list.installed.begin() + index, installed);
    }
    return static_cast<int>(index) + 1;
}

void step_list(FileList& list, int rows, int k) {
    const int count = static_cast<int>(list.names.size());
    const int h = std::min(count, rows);
    if (k == key::down && list.current < count) {
        ++list.current;
        // Scrolls by one row when the current entry moves below the last row shown.
        if (list.current - list.first_visible > h - 1) ++list.first_visible;
    } else if (k == key::up && list.current > 1) {
        --list.current;
        if (list.first_visible > list.current) list.first_visible = list.current;
    }
}

void keep_current_visible(FileList& list, int rows) {
    const int h = std::min(static_cast<int>(list.names.size()), rows);
    if (list.first_visible > list.current) list.first_visible = list.current;
    // With 7 rows, first_visible 1 and current 10, first_visible becomes 4.
    if (list.current > list.first_visible + h - 1) list.first_visible = list.current - h + 1;
}

void draw_list_box(const FileList& list, const ListBoxPlace& place) {
    const int h = rows_shown(list, place);
    if (h == 0) return;
    // Only the background half of the chosen colour is used for the shadow.
    const std::uint8_t shadow = (place.background_shadow ? ui_state.colours.background : ui_state.colours.menu) & 0xF0;
    // The box is two rows taller than the entries shown, to hold its frame.
    draw_box(place.top, place.left, place.width, h + 2, ui_state.colours.message, shadow);
    for (int i = 1; i <= h; ++i) {
        const int entry = list.first_visible + i - 1;
        std::string name = shown_entry(list, entry);
        name.resize(place.names_width, ' ');
        if (list.installed[static_cast<std::size_t>(entry - 1)]) name += installed_sign;
        // The current entry uses the background colours on a mono screen and the cursor colour
        // otherwise.
        const std::uint8_t attr = entry != list.current   ? ui_state.colours.message
                                  : ui_state.colours.mono ? ui_state.colours.background
                                                          : ui_state.colours.cursor;
        set_output_position(place.top + i, place.names_col);
        write_text(name, attr);
    }
    set_output_position(place.top + h + 1, place.legend_col);
    write_message(std::string("<\x18>select<\x19>"));
}

void show_list_box(const FileList& list, const ListBoxPlace& place) {
    // Saves an area one column wider and one row taller than the box before anything is drawn over
    // it.
    save_area(place.left, place.top, place.width + 1, rows_shown(list, place) + 3);
    draw_list_box(list, place);
}

int edit_with_list(std::string& field, int row, int col, FileList& list, const ListBoxPlace& place,
                   const std::string& prefix, bool up_leaves_at_first, int shown_width, bool upper_case) {
    const int count = static_cast<int>(list.names.size());
    for (;;) {
        // Each round edits the field afresh, so the field's text always reflects the entry last
        // stepped to.
        const int k = edit_field(field, row, col, {.upper_case = upper_case, .shown_width = shown_width});
        if (k != key::down && k != key::up) return k;
        // When allowed, Up on the first entry ends the edit instead of stepping.
        if (k == key::up && up_leaves_at_first && list.current == 1) return k;
        step_list(list, place.rows, k);
        // The field becomes the prefix followed by the current entry, or only the prefix when the
        // list is empty.
        std::string text = screen_text(prefix) + (count > 0 ? shown_entry(list, list.current) : "");
        text.resize(field.size(), ' ');
        // Cutting the text to the field's length keeps its width, which edit_field takes from the
        // text's length.
        field = text.substr(0, field.size());
        draw_list_box(list, place);
    }
}

void end_without_fonts() {
    show_message("There are no font files on the disk. At least one .FNT file is required.");
    wait_key();
    leave_screen_clean();
    // Throws only after the message has been seen and the screen left clean, carrying the same
    // text.
    throw ProgramExit{1, "There are no font files on the disk. At least one .FNT file is required."};
}

}  // namespace tv
