#include "ui/field_editor.h"

#include <algorithm>

#include "base/text.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace tv {

namespace {

// Control keys and the keys they stand for.
struct ControlKey {
    int typed;
    int means;
};
constexpr ControlKey control_keys[] = {
    {4, key::right},      // Ctrl-D
    {5, key::up},         // Ctrl-E
    {19, key::left},      // Ctrl-S
    {24, key::down},      // Ctrl-X
    {1, key::shift_tab},  // Ctrl-A
    {6, key::tab},        // Ctrl-F
    {key::ctrl_enter, key::f10},
    {23, key::f10},  // Ctrl-W
    {18, key::f9},   // Ctrl-R
    {16, key::f2},   // Ctrl-P
};

constexpr int ctrl_g = 7;
constexpr int ctrl_t = 20;
constexpr int ctrl_v = 22;
constexpr int ctrl_y = 25;

// Keys that end an edit as they are, tested before any editing key.
constexpr int plain_exits[] = {key::enter, key::esc, key::f1,  key::f2, key::f7,
                               key::f8,    key::f9,  key::f10, key::up, key::down};

int read_field_key(const FieldOptions& options) {
    int k = wait_key();
    if (options.upper_case && k < 255 && k >= 'a' && k <= 'z') k = k - 'a' + 'A';
    for (const ControlKey& c : control_keys)
        if (k == c.typed) return c.means;
    return k;
}

// The length of the text without its trailing blanks.
int used_length(const std::string& text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

// Where a field stands and which of its positions the screen shows: `w`
// columns from position `first` + 1 of a text of `n`.
struct FieldView {
    int row;
    int col;
    int n;
    int w;
    int first = 0;
};

// Scrolls the view so that position `p` is on it; true when it moved. A
// field shown whole never scrolls (its cursor may stand just past it).
bool scroll_to(FieldView& v, int p) {
    if (v.w >= v.n) return false;
    const int before = v.first;
    if (p - 1 < v.first) v.first = p - 1;
    if (p - 1 > v.first + v.w - 1) v.first = p - v.w;
    return v.first != before;
}

// The field in the cursor colour, its empty end shown as underscores, and
// the cursor on position `p`.
void draw_field(const std::string& text, FieldView& v, int p) {
    scroll_to(v, p);
    hide_cursor();
    std::string shown = text.substr(0, used_length(text));
    shown.resize(text.size(), '_');
    set_output_position(v.row, v.col);
    write_cursor(shown.substr(static_cast<std::size_t>(v.first), static_cast<std::size_t>(std::min(v.w, v.n))));
    place_cursor(v.row, v.col + p - 1 - v.first);
    show_cursor(ui_state.insert_mode);
}

// Removes the character at 1-based position `at`; a blank enters at the end.
void remove_at(std::string& text, int at) {
    text.erase(at - 1, 1);
    text.push_back(' ');
}

void blank_from(std::string& text, int at) {
    for (std::size_t i = at - 1; i < text.size(); ++i) text[i] = ' ';
}

bool typable_in_number(int k, int decimals) { return (k >= '0' && k <= '9') || (k == '.' && decimals > 0); }

}  // namespace

std::string normalise_number(const std::string& text, int decimals) {
    std::string n = trim_blanks(text);
    auto point = n.find('.');
    if (point == std::string::npos) {
        point = n.size();
        n += '.';
    }
    if (decimals == 0) n = n.substr(0, point);
    else n = (n + "000000000000").substr(0, point + 1 + decimals);
    if (n.starts_with("-0.")) n.erase(1, 1);
    const std::size_t width = text.size();
    if (n.size() >= width) return n.substr(0, width);
    return std::string(width - n.size(), ' ') + n;
}

int edit_field(std::string& text, int row, int col, FieldOptions options) {
    const int n = static_cast<int>(text.size());
    FieldView v{row, col, n, options.shown_width > 0 ? options.shown_width : n};
    int p = 1;
    if (options.numeric) {
        options.no_blanks = true;
        text = trim_blanks(text);
        text.resize(n, ' ');
    }
    draw_field(text, v, p);

    int exit_key = 0;
    bool normalise = options.numeric;
    while (exit_key == 0) {
        if (options.auto_exit && p > n) {
            exit_key = key::enter;
            break;
        }
        const int k = read_field_key(options);
        bool plain_exit = false;
        for (int e : plain_exits) plain_exit = plain_exit || k == e;
        if (plain_exit) {
            exit_key = k;
            if (k == key::f9 || k == key::f10) normalise = false;
        } else if (k == key::tab) {
            exit_key = key::right;
        } else if (k == key::shift_tab || (k == key::left && p == 1)) {
            exit_key = key::left;
        } else if (k == key::right && p == n) {
            exit_key = key::right;
        } else if (k == key::left) {
            draw_field(text, v, --p);
        } else if (k == key::backspace) {
            if (p == 1) {
                beep();
                continue;
            }
            remove_at(text, p - 1);
            draw_field(text, v, --p);
        } else if (k == key::home) {
            if (p == 1) exit_key = key::home;
            else draw_field(text, v, p = 1);
        } else if (k == key::end) {
            const int e = used_length(text) + 1;
            if (p == e) exit_key = key::end;
            else draw_field(text, v, p = e);
        } else if (k == ctrl_y || k == key::ctrl_home) {
            blank_from(text, 1);
            draw_field(text, v, p = 1);
        } else if (p > n) {
            if (k == key::right) exit_key = key::right;
            else beep();
        } else if (k == key::right) {
            if (options.no_blanks && text[p - 1] == ' ') exit_key = key::right;
            else draw_field(text, v, ++p);
        } else if (k == key::ins || k == ctrl_v) {
            ui_state.insert_mode = !ui_state.insert_mode;
            show_cursor(ui_state.insert_mode);
        } else if (k == key::del || k == ctrl_g) {
            remove_at(text, p);
            draw_field(text, v, p);
        } else if (k == ctrl_t || k == key::ctrl_end || (options.no_blanks && k == ' ')) {
            blank_from(text, p);
            draw_field(text, v, p);
        } else if (options.numeric && !typable_in_number(k, options.decimals)) {
            if (k < 256) beep();
        } else if (k < 32 || k > 126) {
            beep();
        } else {
            if (ui_state.insert_mode) {
                text.insert(text.begin() + (p - 1), ' ');
                text.pop_back();
                draw_field(text, v, p);
            }
            text[p - 1] = static_cast<char>(k);
            if (v.w < n && p - v.first >= v.w) {  // the next position lies past the view
                draw_field(text, v, ++p);
                continue;
            }
            set_output_position(row, col + p - 1 - v.first);
            write_cursor(std::string(1, static_cast<char>(k)));
            ++p;
            place_cursor(row, col + p - 1 - v.first);
        }
    }

    if (normalise) text = normalise_number(text, options.decimals);
    place_cursor(row, col);
    set_output_position(row, col);
    write_menu(text.substr(0, static_cast<std::size_t>(std::min(v.w, n))));
    ui_state.insert_mode = false;
    show_cursor(ui_state.insert_mode);
    return exit_key;
}

}  // namespace tv
