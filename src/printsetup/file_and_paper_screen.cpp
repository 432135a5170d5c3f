// Screen 1 of the print set-up: the file to print, the font, the page to
// start at, double striking and the paper size.
#include <algorithm>
#include <cerrno>
#include <string>

#include "base/numbers.h"
#include "base/print_file.h"
#include "base/program_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/directory.h"
#include "files/files.h"
#include "printing/error_messages.h"
#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "printsetup/setup_forms.h"
#include "printsetup/print_setup_state.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/field_editor.h"
#include "ui/field_text.h"
#include "ui/file_picker.h"
#include "ui/form.h"
#include "ui/key_legend.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace tv {

namespace {

constexpr int file_width = 47;
constexpr int font_width = 8;

enum Field { file, font, start_page, double_strike, paper_width, paper_height };

// ---- Checks of the value fields: false refuses the value; a value out
// of range is clamped in place instead.

bool page_from_one(std::string& value) {
    if (numeric_value(value) == 0) value = " 1";
    return true;
}

bool yes_or_no(std::string& value) { return value == "Y" || value == "N"; }

bool paper_width_range(std::string& value) {
    const double v = numeric_value(value);
    if (v < 3) value = left_justified("3", 4);
    else if (v > 15) value = left_justified("15", 4);
    return true;
}

bool paper_height_range(std::string& value) {
    const double v = numeric_value(value);
    if (v < 0) value = left_justified("0", 4);
    else if (v > 20) value = left_justified("20", 4);
    return true;
}

std::string paper_size_shown(std::string Settings::*setting) {
    return right_justified(trim_blanks(settings.*setting), 4);
}

int edit_print_file();
int edit_font();
std::string font_name_shown();

constexpr FieldOptions inches_options{.numeric = true, .decimals = 2};

// A paper size: after storing, shown without blanks, right-justified.
FormField paper_size(int row, const char* label, std::string Settings::*setting, bool (*check)(std::string&),
                     Moves moves) {
    return {.row = row,
            .col = 70,
            .width = 4,
            .label = label,
            .label_col = 7,
            .options = inches_options,
            .setting = setting,
            .moves = moves,
            .check = check,
            .shown = [setting] { return paper_size_shown(setting); },
            .shown_again = true};
}

// The file and font fields edit themselves (their lists beside them);
// the file field is drawn only when it is edited.
const FormField fields[] = {
    {.row = 7,
     .label = "File to be printed: ",
     .label_col = 7,
     .moves = {paper_height, file, paper_height, off_forward, font},
     .edit_own = edit_print_file},
    {.row = 9,
     .col = 66,
     .label = "Font to be used:",
     .label_col = 7,
     .moves = {file, file, paper_height, off_forward, start_page},
     .shown = font_name_shown,
     .edit_own = edit_font},
    {.row = 11,
     .col = 72,
     .width = 2,
     .label = "Start printing at page number:",
     .label_col = 7,
     .options = {.numeric = true},
     .setting = &Settings::start_page,
     .moves = {font, file, paper_height, off_forward, double_strike},
     .check = page_from_one},
    {.row = 13,
     .col = 73,
     .width = 1,
     .label = "Double strike (Makes characters darker):  <Y>es or <N>o",
     .label_col = 7,
     .options = {.upper_case = true, .auto_exit = true},
     .setting = &Settings::double_strike,
     .moves = {start_page, file, paper_height, off_forward, paper_width},
     .check = yes_or_no},
    paper_size(15, "Paper width in inches:", &Settings::paper_width, paper_width_range,
               {double_strike, file, paper_height, off_forward, paper_height}),
    paper_size(17, "Paper height in inches (0 for form feed):", &Settings::paper_height, paper_height_range,
               {paper_width, file, paper_height, off_forward, off_forward}),
};

// The entry of the print-file list that `path` names (a name of the data
// folder, or of the current folder when that is the data folder); 0 when
// none.
int print_file_entry(const std::string& path) {
    const FileList& list = ui_state.print_file_list;
    const std::string& folder = settings.data_directory;
    for (std::size_t i = 0; i < list.names.size(); ++i)
        if (path == folder + list.names[i] || (folder == "./" && path == list.names[i])) return static_cast<int>(i) + 1;
    return 0;
}

// A print file's name as the screen shows it: a file of the list as the
// list shows it (so two files that would show alike are told apart),
// another in its own letters.
std::string print_file_shown(const std::string& path) {
    if (const int entry = print_file_entry(path))
        return screen_text(settings.data_directory) + shown_entry(ui_state.print_file_list, entry);
    return screen_text(path);
}

// The file field's text as the screen shows it: the print file, else the
// data folder and the highlighted entry of the list; the whole path, up to
// the longest the system takes, scrolling within the field's columns.
std::string print_file_field() {
    std::string name = print_file_shown(print_file_to_open());
    if (settings.print_file.empty()) {
        const FileList& list = ui_state.print_file_list;
        name = screen_text(settings.data_directory);
        if (!list.names.empty()) name += shown_entry(list, list.current);
        name = trim_blanks(name);
    }
    return left_justified(name, std::max(longest_path, static_cast<int>(name.size())));
}

// The file a file field's text names: a file of the list as the list
// shows it, the print file when it is shown unchanged, else the name typed
// as the file system holds it.
std::string print_file_named(const std::string& text) {
    const std::string typed = trim_blanks(text);
    const std::string folder = screen_text(settings.data_directory);
    if (typed.starts_with(folder))
        if (const int entry = entry_shown_as(ui_state.print_file_list, typed.substr(folder.size()));
            entry > 0 && shown_entry(ui_state.print_file_list, entry) == typed.substr(folder.size()))
            return settings.data_directory + ui_state.print_file_list.names[static_cast<std::size_t>(entry - 1)];
    if (!settings.print_file.empty() && typed == print_file_shown(print_file_to_open())) return print_file_to_open();
    return file_name_from_screen(typed);
}

// A print file's name in the field's columns, right-justified: its end
// when it is longer.
void show_print_file(const std::string& name) {
    const std::string shown = print_file_shown(name);
    const std::size_t width = file_width;
    write_at(7, 27, shown.size() > width ? shown.substr(shown.size() - width) : right_justified(shown, file_width),
             settings.colours.menu);
}

// A name that cannot be printed: the message, a key, and the field again.
void refuse_print_file(int err, const std::string& name) {
    beep();
    restore_area();
    const std::string not_a_file = not_a_file_line(name, screen_text(name), " Press a key.", 74);
    const std::string several = several_files_line(name, screen_text(name), " Press a key.", 74);
    tell(err == ENOENT && !several.empty() ? several
         : err == ENOENT                   ? "Can't find the file. Press a key, then correct the file name."
         : !not_a_file.empty()             ? not_a_file
         : err == EISDIR                   ? folder_line(screen_text(name), " Press a key.", 74)
                                           : "File name or directory name is not valid. Press any key.");
    close_all_files();
}

int edit_print_file() {
    for (;;) {
        std::string text = print_file_field();
        show_list_box(ui_state.print_file_list, print_file_box);
        const int k = edit_with_list(text, 7, 27, ui_state.print_file_list, print_file_box, settings.data_directory,
                                     false, file_width, false);
        if (k == key::esc) {
            restore_area();
            return k;
        }
        close_all_files();
        const std::string name = print_file_named(text);
        if (const int err = check_readable_file(name); err != 0) {
            refuse_print_file(err, name);
            continue;
        }
        settings.print_file = name;
        show_print_file(name);
        restore_area();
        return k;
    }
}

// The dimensions of a font of the list; false, after a message naming
// the file, when it is damaged (or gone since the list was built).
bool read_chosen_font(const std::string& name) {
    const std::string path = font_path(name);
    if (const std::string fault = font_file_fault(path, screen_name(name) + ".FNT"); !fault.empty()) {
        beep();
        restore_area();  // the list box: the message takes the one saved area
        tell(fault);
        show_list_box(ui_state.font_list, font_box);
        return false;
    }
    const auto dims = font_dimensions_at(path);
    if (!dims) throw ProgramError(53);
    print_setup_state.font_dims = *dims;
    close_all_files();
    return true;
}

// The entry of the font a name typed in the font field stands for: its
// entry in the list, else, when such a font file exists (made since the
// list was built), the entry it is given; 0 when there is none.
int font_index(const std::string& text) {
    if (const int at = entry_shown_as(ui_state.font_list, text)) return at;
    const std::string name = trim_blanks(file_name_from_screen(trim_blanks(text)));
    if (name.empty() || name.size() > font_width || name.find_first_of("/\\.") != std::string::npos) return 0;
    const std::string path = font_path(name);
    if (!is_regular_file(path)) return 0;
    const bool here = same_file(path, resolve_path(name + ".FNT"));
    return add_font(left_justified(upper_case(name), font_width), !here);
}

std::string font_name_shown() { return right_justified(trimmed_end(screen_name(settings.default_font)), font_width); }

int edit_font() {
    FileList& list = ui_state.font_list;
    const std::string on_entry =
        list.names.empty() ? std::string(font_width, ' ') : left_justified(shown_entry(list, list.current), font_width);
    std::string text = on_entry;
    show_list_box(list, font_box);
    for (;;) {
        const int k = edit_with_list(text, 9, 66, list, font_box, "", true);
        if (k == key::esc) {
            restore_area();
            return k;
        }
        std::string chosen;
        if (k == key::up) {  // Up on the first entry leaves for the file field
            chosen = list.names.empty() ? std::string() : list.names.front();
        } else {
            const int index = font_index(text);
            if (index == 0) {
                beep();
                draw_list_box(list, font_box);
                continue;
            }
            list.current = index;
            keep_current_visible(list, font_box.rows);
            chosen = list.names[static_cast<std::size_t>(index - 1)];
        }
        if (!chosen.empty() && !read_chosen_font(trimmed_end(chosen))) continue;
        if (left_justified(screen_name(chosen), font_width) != on_entry) empty_letter_cache();
        settings.default_font = trimmed_end(chosen);
        write_at(9, 66, font_name_shown(), settings.colours.menu);
        restore_area();
        return k;
    }
}

// What the screen needs before it is drawn: a font named, and that font's
// dimensions when it can be found.
void prepare() {
    if (trim_blanks(settings.default_font).empty() && !ui_state.font_list.names.empty())
        settings.default_font = trimmed_end(ui_state.font_list.names.front());
    if (const auto dims = font_dimensions_at(font_path(trim_blanks(settings.default_font))))
        print_setup_state.font_dims = *dims;
}

}  // namespace

void draw_file_and_paper_screen() {
    const Settings& s = settings;
    clear_screen(s.colours.background);
    if (s.mono) {
        write_at(2, 30, std::string(18, ' '), s.colours.background);
        write_at(3, 30, "  PRINT ZEZOVUZI  ", s.colours.background);
        write_at(4, 30, std::string(18, ' '), s.colours.background);
    } else {
        draw_box(2, 30, 18, 3, s.colours.heading, s.colours.background & 0xF0);
        write_at(3, 32, "PRINT ZEZOVUZI", s.colours.heading);
    }
    draw_box(6, 5, 71, 13, s.colours.menu);
    draw_form_labels(fields, s.colours.menu);
    draw_key_legend(25, 38);
    draw_form_values(fields);
}

SetupStep file_and_paper_screen() {
    prepare();
    draw_file_and_paper_screen();
    return run_form(fields, file) == off_back ? SetupStep::main_menu : SetupStep::magnification;
}

}  // namespace tv
