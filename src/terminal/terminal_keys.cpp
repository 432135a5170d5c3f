// What the keyboard sends, as curses reports it, turned into the program's
// key codes: pure functions, kept apart from the terminal.
#include "terminal/wide_curses.h"
#include "terminal/terminal_backend.h"

#include <cstring>
#include <deque>

#include "charset/cp437.h"
#include "terminal/keys.h"

namespace tv {

int key_code_of(CursesKey key) {
    if (!key.function_key) {
        int c = key.code;
        if (c == 127 || c == 8) return key::backspace;
        if (c == 0) return 256 + 3;  // Ctrl-@, Ctrl-2 on the PC keyboard
        if (c < 128) return c;
        int byte = unicode_to_cp437(static_cast<char32_t>(c));
        // A typed glyph of a control code would read as a Ctrl key.
        return byte >= 128 ? byte : 0;
    }
    int k = key.code;
    if (k >= KEY_F(1) && k <= KEY_F(60)) {
        // Terminals number function keys in groups of twelve: plain,
        // Shift, Ctrl, Ctrl-Shift, Alt.
        static const int f1_to_f10[5] = {key::f1, key::shift_f1, key::ctrl_f1, 0, key::alt_f1};
        static const int f11_f12[5] = {256 + 133, 256 + 135, 256 + 137, 0, 256 + 139};
        int n = k - KEY_F(1);
        int group = n / 12;
        int f = n % 12;
        int first = f < 10 ? f1_to_f10[group] : f11_f12[group];
        if (first == 0) return 0;
        return first + (f < 10 ? f : f - 10);
    }
    switch (k) {
        case KEY_HOME:
        case KEY_A1: return key::home;
        case KEY_UP: return key::up;
        case KEY_PPAGE:
        case KEY_A3: return key::pgup;
        case KEY_LEFT: return key::left;
        case KEY_RIGHT: return key::right;
        case KEY_END:
        case KEY_C1: return key::end;
        case KEY_DOWN: return key::down;
        case KEY_NPAGE:
        case KEY_C3: return key::pgdn;
        case KEY_IC: return key::ins;
        case KEY_DC: return key::del;
        case KEY_BTAB: return key::shift_tab;
        case KEY_BACKSPACE: return key::backspace;
        case KEY_ENTER: return key::enter;
        case curses_ctrl_home: return key::ctrl_home;
        case curses_ctrl_end: return key::ctrl_end;
        case curses_ctrl_left: return 256 + 115;
        case curses_ctrl_right: return 256 + 116;
        case curses_ctrl_pgup: return 256 + 132;
        case curses_ctrl_pgdn: return 256 + 118;
        default: return 0;
    }
}

int alt_key_code(CursesKey key) {
    if (key.function_key) return 0;
    int c = key.code;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    static const char* const rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const int first_scan[3] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        if (c >= 'A' && c <= 'Z')
            if (const char* p = std::strchr(rows[r], c)) return 256 + first_scan[r] + int(p - rows[r]);
    if (c >= '1' && c <= '9') return 256 + 120 + (c - '1');
    if (c == '0') return 256 + 129;
    if (c == '-') return 256 + 130;
    if (c == '=') return 256 + 131;
    return 0;
}

int take_key(std::deque<CursesKey>& events) {
    auto is_char = [](const CursesKey& k, int c) { return !k.function_key && k.code == c; };
    while (!events.empty()) {
        CursesKey k = events.front();
        events.pop_front();
        if (k.function_key && k.code == KEY_RESIZE) return resize_seen;
        if (!is_char(k, 27)) {
            if (int code = key_code_of(k)) return code;
            continue;
        }
        if (events.empty()) return key::esc;
        CursesKey next = events.front();
        // A key that the terminal description does not know is dropped
        // whole, lest it read as Esc and letters: after Esc [ the
        // parameters up to a final byte (@ to ~), after Esc O one byte.
        if (is_char(next, '[')) {
            events.pop_front();
            while (!events.empty() && !events.front().function_key) {
                int c = events.front().code;
                events.pop_front();
                if (c >= '@' && c <= '~') break;
            }
            continue;
        }
        if (is_char(next, 'O') && events.size() > 1 && !events[1].function_key) {
            events.erase(events.begin(), events.begin() + 2);
            continue;
        }
        if (int alt = alt_key_code(next)) {
            events.pop_front();
            return alt;
        }
        return key::esc;
    }
    return 0;
}

}  // namespace tv
