// The lists of files beside the name fields of the forms: the font list
// and the print-file list, the list box that shows a window of either, and
// the stepping through it with Up and Down while the name is edited.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// A list of names with its highlighted entry and the entry on the box's
// first row (both 1-based): first_visible <= current <= first_visible +
// rows - 1. Fonts are held upper-cased in ASCII as 8 characters padded
// with blanks ("NORMAL  "); print files by their own names ("zeta.prn"),
// with `shown` parallel to them: each as the screen shows it, told apart
// from the others. `installed` is parallel to `names`: true for a font
// installed with the program, not in the current folder.
struct FileList {
    std::vector<std::string> names;
    std::vector<std::string> shown;
    std::vector<bool> installed;
    int current = 1;
    int first_visible = 1;
};

// The sign beside an installed font in a list box, and what it means.
constexpr char installed_sign = '*';

// Where a list box stands and how it looks.
struct ListBoxPlace {
    int rows;  // names shown at most
    int top;   // the box's top row
    int left;  // the box's left column
    int width;
    int names_col;
    int names_width;
    int legend_col;
    bool background_shadow;  // shadow from the background colour, else the menu colour
};

// The print set-up screen's print-file and font boxes, the font form's box.
constexpr ListBoxPlace print_file_box{7, 9, 58, 16, 60, 12, 60, false};
constexpr ListBoxPlace font_box{5, 11, 62, 12, 64, 8, 62, false};
constexpr ListBoxPlace font_form_box{8, 15, 60, 12, 62, 8, 60, true};

// The fonts of the current folder and those installed with the program
// that the folder does not hide, all of them, sorted; the current entry is
// `default_font`'s (else the first), standing on the last of `rows` rows.
void build_font_list(int rows);
// Every print file of `data_directory`, each by its own name, sorted, the
// current entry the print file's. A blank `data_directory` becomes the
// current folder "./"; a separator is appended when missing.
void build_print_file_list();

// The names as the screen shows them, each once: in capitals, as the
// design's screens show names; names that would show alike (zeta.prn and
// ZETA.PRN) in their own letters; and those still alike (ſ.PRN and
// S.PRN) with a mark after the second and later ones ("S.PRN~2"), which
// no name of the list can end in.
std::vector<std::string> names_told_apart(const std::vector<std::string>& names);

// The entry (1-based) whose name the screen shows as `shown` (a field's
// text, blanks at its end ignored): the entry shown exactly so, else the
// one entry shown so in capitals; 0 when none, or several only in
// capitals.
int entry_shown_as(const FileList& list, std::string_view shown);
// An entry's name as the screen shows it.
std::string shown_entry(const FileList& list, int entry);
// Adds a font (an 8-character padded name) to the font list in its sorted
// place unless it is there; its entry.
int add_font(const std::string& name, bool installed);

// Moves the highlighted entry one down (key::down) or up (key::up), no
// further than the ends, keeping it on one of the box's `rows`.
void step_list(FileList& list, int rows, int k);
// Keeps the highlighted entry on one of the box's `rows`.
void keep_current_visible(FileList& list, int rows);

// Saves the area under the box (also for an empty list), then draws it.
void show_list_box(const FileList& list, const ListBoxPlace& place);
// Draws the box again in place, without a new save.
void draw_list_box(const FileList& list, const ListBoxPlace& place);

// Edits a name field with the list beside it: Up and Down step the
// selection, put its name into the field (after `prefix`) and edit again;
// any other key that ends the edit is returned. With `up_leaves_at_first`,
// Up on the first entry is returned too. The field holds screen text; a
// field longer than `shown_width` columns (above 0) scrolls within them.
// Letters typed become capitals with `upper_case`; a path keeps its case.
int edit_with_list(std::string& field, int row, int col, FileList& list, const ListBoxPlace& place,
                   const std::string& prefix, bool up_leaves_at_first, int shown_width = 0, bool upper_case = true);

// The ending when no font exists anywhere: the message, a key, and the
// program ends.
[[noreturn]] void end_without_fonts();

}  // namespace tv
