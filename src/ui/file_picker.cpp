#include "ui/file_picker.h"

#include <algorithm>

#include "platform/directory.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/program_error.h"
#include "platform/screen.h"
#include "startup/settings.h"
#include "ui/field_editor.h"
#include "ui/windows.h"

namespace tv {

FileList font_list;
FileList print_file_list;

namespace {

std::string padded(std::string name, std::size_t width) {
    name.resize(std::max(name.size(), width), ' ');
    return name;
}

std::string without_blanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

int rows_shown(const FileList& list, const ListBoxPlace& place) {
    return std::min(static_cast<int>(list.names.size()), place.rows);
}

// The current folder is written "./"; a separator is appended in the
// style the path is written in; "~/" is left for the name resolution.
std::string completed_directory(std::string dir) {
    if (trim_blanks(dir).empty()) return "./";
    dir = trim_blanks(dir);
    if (dir.back() != '/' && dir.back() != '\\')
        dir += dir.find('/') != std::string::npos ? '/' : '\\';
    return dir;
}

}  // namespace

void build_font_list(int rows) {
    std::vector<std::string> names = find_files("", "FNT", list_capacity);
    for (const std::string& folder : font_folders()) {
        if (folder.empty() || names.size() >= list_capacity) continue;
        for (std::string& name : find_files(folder, "FNT", list_capacity - names.size()))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    for (std::string& name : names) name = padded(name, 8);
    std::sort(names.begin(), names.end());
    font_list = FileList{std::move(names)};
    const std::string wanted = without_blanks(settings.default_font);
    for (std::size_t i = 0; i < font_list.names.size(); ++i)
        if (without_blanks(font_list.names[i]) == wanted) {
            font_list.current = static_cast<int>(i) + 1;
            break;
        }
    font_list.first_visible = std::max(1, font_list.current - (rows - 1));
}

void build_print_file_list() {
    settings.data_directory = completed_directory(settings.data_directory);
    std::vector<std::string> names = find_files(settings.data_directory, "PRN", list_capacity);
    for (std::string& name : names) name += ".PRN";
    std::sort(names.begin(), names.end());
    print_file_list = FileList{std::move(names)};
    const auto at = std::find(print_file_list.names.begin(), print_file_list.names.end(), settings.print_file);
    if (at != print_file_list.names.end())
        print_file_list.current = static_cast<int>(at - print_file_list.names.begin()) + 1;
    print_file_list.first_visible = std::max(1, print_file_list.current - 6);
}

void draw_list_box(const FileList& list, const ListBoxPlace& place) {
    const int h = rows_shown(list, place);
    if (h == 0) return;
    const std::uint8_t shadow =
        (place.background_shadow ? settings.background_color : settings.menu_color) & 0xF0;
    draw_box(place.top, place.left, place.width, h + 2, settings.message_color, shadow);
    for (int i = 1; i <= h; ++i) {
        const int entry = list.first_visible + i - 1;
        std::string name = list.names[entry - 1];
        name.resize(place.names_width, ' ');
        const std::uint8_t attr = entry != list.current ? settings.message_color
                                  : settings.mono       ? settings.background_color
                                                        : settings.cursor_color;
        set_output_position(place.top + i, place.names_col);
        write_text(name, attr);
    }
    set_output_position(place.top + h + 1, place.legend_col);
    write_message(std::string("<\x18>select<\x19>"));
}

void show_list_box(const FileList& list, const ListBoxPlace& place) {
    save_area(place.left, place.top, place.width + 1, rows_shown(list, place) + 3);
    draw_list_box(list, place);
}

int edit_with_list(std::string& field, int row, int col, FileList& list, const ListBoxPlace& place,
                   const std::string& prefix, bool up_leaves_at_first) {
    const int count = static_cast<int>(list.names.size());
    const int h = rows_shown(list, place);
    for (;;) {
        field_options.upper_case = true;
        const int k = edit_field(field, row, col);
        if (k == key::down) {
            if (list.current < count) {
                ++list.current;
                if (list.current - list.first_visible > h - 1) ++list.first_visible;
            }
        } else if (k == key::up) {
            if (up_leaves_at_first && list.current == 1) return k;
            if (list.current > 1) {
                --list.current;
                if (list.first_visible > list.current) list.first_visible = list.current;
            }
        } else {
            return k;
        }
        std::string text = prefix + (count > 0 ? list.names[list.current - 1] : "");
        text.resize(field.size(), ' ');
        field = text.substr(0, field.size());
        draw_list_box(list, place);
    }
}

void end_without_fonts() {
    show_message("There are no font files on the disk. At least one .FNT file is required.");
    hide_cursor();
    wait_key();
    leave_screen_clean();
    throw ProgramExit{1, "There are no font files on the disk. At least one .FNT file is required."};
}

}  // namespace tv
