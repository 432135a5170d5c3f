#include "ui/field_editor.h"

#include <algorithm>

#include "base/text.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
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

// One edit under way: the text and where it stands, the cursor's position
// `p` (1 to n + 1, n + 1 being just past the text) and, once a key has
// ended the edit, that key.
struct FieldEdit {
    std::string& text;
    FieldView v;
    FieldOptions options;
    int n;
    int p = 1;
    int exit_key = 0;
    bool normalise = false;  // a numeric field not ended by F9 or F10
};

void move_to(FieldEdit& e, int p) { draw_field(e.text, e.v, e.p = p); }

void end_as_typed(FieldEdit& e, int k) {
    e.exit_key = k;
    if (k == key::f9 || k == key::f10) e.normalise = false;
}
void leave_right(FieldEdit& e, int) { e.exit_key = key::right; }
void leave_left(FieldEdit& e, int) { e.exit_key = key::left; }
void go_left(FieldEdit& e, int) {
    if (e.p == 1) e.exit_key = key::left;
    else move_to(e, e.p - 1);
}
// Right leaves from the last position, from past the end, and from a
// blank of a field that ends at its first blank.
void go_right(FieldEdit& e, int) {
    if (e.p >= e.n || (e.options.no_blanks && e.text[e.p - 1] == ' ')) e.exit_key = key::right;
    else move_to(e, e.p + 1);
}
void rub_out(FieldEdit& e, int) {
    if (e.p == 1) return beep();
    remove_at(e.text, e.p - 1);
    move_to(e, e.p - 1);
}
void go_home(FieldEdit& e, int) {
    if (e.p == 1) e.exit_key = key::home;
    else move_to(e, 1);
}
void go_end(FieldEdit& e, int) {
    const int after_text = used_length(e.text) + 1;
    if (e.p == after_text) e.exit_key = key::end;
    else move_to(e, after_text);
}
void blank_all(FieldEdit& e, int) {
    blank_from(e.text, 1);
    move_to(e, 1);
}
void toggle_insert(FieldEdit&, int) {
    ui_state.insert_mode = !ui_state.insert_mode;
    show_cursor(ui_state.insert_mode);
}
void delete_here(FieldEdit& e, int) {
    remove_at(e.text, e.p);
    move_to(e, e.p);
}
void blank_rest(FieldEdit& e, int) {
    blank_from(e.text, e.p);
    move_to(e, e.p);
}

// A key of no other meaning: a character typed over the cursor's (or
// before it, in insert mode), when the field takes it.
void type_key(FieldEdit& e, int k) {
    if (e.options.no_blanks && k == ' ') return blank_rest(e, k);
    if (e.options.numeric && !typable_in_number(k, e.options.decimals)) {
        if (k < 256) beep();
        return;
    }
    if (k < 32 || k > 126) return beep();
    if (ui_state.insert_mode) {
        e.text.insert(e.text.begin() + (e.p - 1), ' ');
        e.text.pop_back();
        draw_field(e.text, e.v, e.p);
    }
    e.text[e.p - 1] = static_cast<char>(k);
    if (e.v.w < e.n && e.p - e.v.first >= e.v.w) {  // the next position lies past the view
        move_to(e, e.p + 1);
        return;
    }
    set_output_position(e.v.row, e.v.col + e.p - 1 - e.v.first);
    write_cursor(std::string(1, static_cast<char>(k)));
    ++e.p;
    place_cursor(e.v.row, e.v.col + e.p - 1 - e.v.first);
}

struct FieldKey {
    int key;
    void (*action)(FieldEdit&, int k);
    bool on_text = false;  // acts only on the text: past its end the key beeps
};

// The editor's keys, after the control keys have become the keys they
// stand for; any other key is typed.
constexpr FieldKey field_keys[] = {
    {key::enter, end_as_typed},
    {key::esc, end_as_typed},
    {key::f1, end_as_typed},
    {key::f2, end_as_typed},
    {key::f7, end_as_typed},
    {key::f8, end_as_typed},
    {key::f9, end_as_typed},
    {key::f10, end_as_typed},
    {key::up, end_as_typed},
    {key::down, end_as_typed},
    {key::tab, leave_right},
    {key::shift_tab, leave_left},
    {key::left, go_left},
    {key::right, go_right},
    {key::backspace, rub_out},
    {key::home, go_home},
    {key::end, go_end},
    {ctrl_y, blank_all},
    {key::ctrl_home, blank_all},
    {key::ins, toggle_insert, true},
    {ctrl_v, toggle_insert, true},
    {key::del, delete_here, true},
    {ctrl_g, delete_here, true},
    {ctrl_t, blank_rest, true},
    {key::ctrl_end, blank_rest, true},
};
constexpr FieldKey typing{0, type_key, true};

const FieldKey& field_key(int k) {
    for (const FieldKey& entry : field_keys)
        if (entry.key == k) return entry;
    return typing;
}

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
    if (options.numeric) {
        options.no_blanks = true;
        text = trim_blanks(text);
        text.resize(n, ' ');
    }
    FieldEdit e{text, {row, col, n, options.shown_width > 0 ? options.shown_width : n}, options, n};
    e.normalise = options.numeric;
    draw_field(text, e.v, e.p);

    while (e.exit_key == 0) {
        if (options.auto_exit && e.p > n) {
            e.exit_key = key::enter;
            break;
        }
        const int k = read_field_key(options);
        const FieldKey& entry = k != 0 && k == options.also_ends ? FieldKey{k, end_as_typed} : field_key(k);
        if (entry.on_text && e.p > n) beep();
        else entry.action(e, k);
    }

    if (e.normalise) text = normalise_number(text, options.decimals);
    place_cursor(row, col);
    set_output_position(row, col);
    write_menu(text.substr(0, static_cast<std::size_t>(std::min(e.v.w, n))));
    ui_state.insert_mode = false;
    show_cursor(ui_state.insert_mode);
    return e.exit_key;
}

}  // namespace tv
