// The terminal backend: the screen model drawn through ncurses, keys read
// without waiting, and the terminal restored on every way out, signals
// included.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#ifndef NCURSES_WIDECHAR
// Wide-character curses is needed for wget_wch, setcchar and mvadd_wchnstr below; the define must
// come before curses.h is included.
#define NCURSES_WIDECHAR 1
#endif
#include "terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "backend.h"
#include "cp437.h"
#include "keys.h"
#include "run_mode.h"
#include "screen.h"

namespace tv {

// Turns one curses result into the program's key code. A result of 0 means the key has no meaning
// here, and take_key skips it. Plain characters pass through below 128, with 127 and 8 both read
// as Backspace. Other characters go through the code page and are kept only as bytes of 128 or
// more.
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
        // Example: KEY_F(1) + 14 gives n 14, group 1 and f 2, so key::shift_f1 + 2 (Shift-F3).
        // KEY_F(1) + 23 gives group 1 and f 11, so 256 + 135 + 1. Group 3 has 0 in both tables, so
        // Ctrl-Shift function keys are dropped.
        int n = k - KEY_F(1);
        int group = n / 12;
        int f = n % 12;
        int first = f < 10 ? f1_to_f10[group] : f11_f12[group];
        if (first == 0) return 0;
        return first + (f < 10 ? f : f - 10);
    }
    switch (k) {
    // The keypad corners A1, A3, C1 and C3 count as Home, PgUp, End and PgDn.
    case KEY_HOME: case KEY_A1: return key::home;
    case KEY_UP: return key::up;
    case KEY_PPAGE: case KEY_A3: return key::pgup;
    case KEY_LEFT: return key::left;
    case KEY_RIGHT: return key::right;
    case KEY_END: case KEY_C1: return key::end;
    case KEY_DOWN: return key::down;
    case KEY_NPAGE: case KEY_C3: return key::pgdn;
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

// Gives the Alt code of the key that followed an Esc, or 0 when it has none, so take_key reports
// the Esc alone. Lowercase letters are folded first. Example: 'w' becomes 'W', index 1 of the
// first row, giving 256 + 16 + 1. Digits run from 256 + 120 for '1' to 256 + 128 for '9'.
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

// Takes keys from the front of the queue until one has a code. Returns resize_seen for a resize,
// or 0 when the queue runs dry. An Esc is looked at together with the key after it, which is only
// taken when it belongs to the Esc.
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
        // Nothing else has been read yet, so this is the Esc key itself; set_escdelay keeps curses
        // from merging it with later keys.
        if (events.empty()) return key::esc;
        CursesKey next = events.front();
        // A key that the terminal description does not know is dropped
        // whole, lest it read as Esc and letters: after Esc [ the
        // parameters up to a final byte (@ to ~), after Esc O one byte.
        if (is_char(next, '[')) {
            events.pop_front();
            // Example: Esc [ 1 ; 3 A drops '1', ';' and '3', which are below '@', and stops after
            // 'A'. A function key ends the skipping and stays queued.
            while (!events.empty() && !events.front().function_key) {
                int c = events.front().code;
                events.pop_front();
                if (c >= '@' && c <= '~') break;
            }
            continue;
        }
        // Esc O with nothing after it falls through and reads as Alt with O.
        if (is_char(next, 'O') && events.size() > 1 && !events[1].function_key) {
            events.erase(events.begin(), events.begin() + 2);
            continue;
        }
        if (int alt = alt_key_code(next)) {
            events.pop_front();
            return alt;
        }
        // The key after the Esc stays queued and is read on its own next time.
        return key::esc;
    }
    return 0;
}

// The PC order of the base colours differs from curses', so the low three bits go through the
// table, and the bright bit 8 is added back. Example: PC 9 becomes COLOR_BLUE + 8.
int curses_colour(int pc_colour) {
    static const int base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return base[pc_colour & 7] + (pc_colour & 8);
}

// In 16 colours, pairs run from 1 (fg 0, bg 0) to 128 (fg 15, bg 7), hence the check for 129 pairs
// when installing. In 8 colours they run from 0 to 63, with white on black mapped to pair 0, which
// curses keeps as its default and is never set up.
int colour_pair(int fg, int bg, Palette palette) {
    switch (palette) {
    case Palette::colours16: return 1 + bg * 16 + fg;
    case Palette::colours8: return bg * 8 + (7 - (fg & 7));
    case Palette::mono: break;
    }
    return 0;
}

// The attribute byte holds the foreground in bits 0-3, the background in bits 4-6 and blink in bit
// 7. In 8 colours the lost bright bit shows as bold. In mono, attr 0x70 becomes reverse, and 0x00
// (fg equal to bg) is hidden.
CellLook cell_look(std::uint8_t attr, Palette palette) {
    int fg = attr & 15;
    int bg = (attr >> 4) & 7;
    CellLook look;
    look.blink = (attr & 0x80) != 0;
    switch (palette) {
    case Palette::colours16:
        look.pair = colour_pair(fg, bg, palette);
        break;
    case Palette::colours8:
        look.pair = colour_pair(fg, bg, palette);
        look.bold = (fg & 8) != 0;
        break;
    case Palette::mono:
        if (fg == bg) return CellLook{.hidden = true};
        look.reverse = bg != 0;
        look.bold = (fg & 8) != 0;
        break;
    }
    return look;
}

// These are curs_set levels: 0 is invisible, 2 is very visible for a start line of 4 or less, and
// 1 is normal otherwise.
int cursor_visibility(bool visible, int start_line) {
    if (!visible) return 0;
    return start_line <= 4 ? 2 : 1;
}

namespace {

// What the signal handlers need, prepared beforehand so that they only
// call write, tcsetattr and raise.
struct termios shell_modes;
// True only when tcgetattr succeeded, so the handler never applies modes it did not read.
bool have_shell_modes = false;
// The sequence is built before the handlers go in, so a handler only has to write it.
char reset_sequence[512];
std::size_t reset_length = 0;
// Read by the signal handler, so it is volatile sig_atomic_t; it is nonzero only while curses owns
// the terminal.
volatile sig_atomic_t curses_active = 0;

const int restoring_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int restoring_count = sizeof restoring_signals / sizeof restoring_signals[0];
// Filled by install_terminal_backend before any handler is set, and put back by
// remove_signal_handlers.
struct sigaction previous_actions[restoring_count];
bool handler_installed[restoring_count];

// Leaves the terminal as the shell had it, then dies of the same signal so the parent sees the
// real cause.
extern "C" void restore_terminal_and_die(int sig) {
    if (curses_active) {
        if (reset_length > 0) {
            ssize_t ignored = write(STDOUT_FILENO, reset_sequence, reset_length);
            (void)ignored;
        }
        if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
    }
    // The handler was installed with SA_RESETHAND | SA_NODEFER: the default
    // action is back in place and takes this signal at once.
    raise(sig);
}

// Appends a terminfo string without its "$<...>" padding.
void append_capability(const char* name) {
    // tigetstr gives null for an unknown name and -1 for one that is not a string capability.
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
    for (; *s; ++s) {
        // A "$<5>" padding is skipped: s jumps to the '>', which the loop's ++s passes. A '$' with
        // no closing '>' is kept.
        if (s[0] == '$' && s[1] == '<') {
            const char* close = std::strchr(s, '>');
            if (close) {
                s = close;
                continue;
            }
        }
        // At most 511 bytes are kept; the rest of a long capability is dropped.
        if (reset_length + 1 < sizeof reset_sequence) reset_sequence[reset_length++] = *s;
    }
}

bool capability_present(const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

// Attributes off, normal cursor, keypad transmit off, and leaving the alternate screen: what
// endwin would undo, without calling curses from a handler.
void install_signal_handlers() {
    reset_length = 0;
    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmkx");
    append_capability("rmcup");
    for (int i = 0; i < restoring_count; ++i) {
        handler_installed[i] = false;
        // A signal that the shell made us ignore (nohup) stays ignored.
        if (previous_actions[i].sa_handler == SIG_IGN) continue;
        // With SA_RESETHAND a second signal during the restore meets the default action and ends
        // the program directly.
        struct sigaction action {};
        action.sa_handler = restore_terminal_and_die;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(restoring_signals[i], &action, nullptr);
        handler_installed[i] = true;
    }
    // Set last, so a signal never sees a half-built reset sequence.
    curses_active = 1;
}

void remove_signal_handlers() {
    // Cleared first: from here a signal only takes its default action, without writing to the
    // terminal.
    curses_active = 0;
    for (int i = 0; i < restoring_count; ++i)
        if (handler_installed[i]) sigaction(restoring_signals[i], &previous_actions[i], nullptr);
}

// Sequences of Ctrl with a cursor key: the terminal description's own
// (an extended capability) and those common terminals send.
struct ExtraKey {
    const char* capability;
    const char* fallbacks[2];
    int code;
};
const ExtraKey extra_keys[] = {
    {"kHOM5", {"\x1b[1;5H", "\x1b[7^"}, curses_ctrl_home},
    {"kEND5", {"\x1b[1;5F", "\x1b[8^"}, curses_ctrl_end},
    {"kLFT5", {"\x1b[1;5D", "\x1bOd"}, curses_ctrl_left},
    {"kRIT5", {"\x1b[1;5C", "\x1bOc"}, curses_ctrl_right},
    {"kPRV5", {"\x1b[5;5~", "\x1b[5^"}, curses_ctrl_pgup},
    {"kNXT5", {"\x1b[6;5~", "\x1b[6^"}, curses_ctrl_pgdn},
};

// Home and End as other terminals than the described one send them.
struct PlainKey {
    const char* sequence;
    int code;
};
const PlainKey plain_keys[] = {
    {"\x1b[H", KEY_HOME},  {"\x1bOH", KEY_HOME}, {"\x1b[1~", KEY_HOME}, {"\x1b[7~", KEY_HOME},
    {"\x1b[F", KEY_END},   {"\x1bOF", KEY_END},  {"\x1b[4~", KEY_END},  {"\x1b[8~", KEY_END},
};

// The terminal description's own sequence is always bound. Fallbacks and plain keys are bound only
// where key_defined finds no binding, so known keys keep their meaning.
void bind_extra_keys() {
    for (const ExtraKey& k : extra_keys) {
        if (capability_present(k.capability)) define_key(tigetstr(k.capability), k.code);
        for (const char* seq : k.fallbacks)
            if (key_defined(seq) == 0) define_key(seq, k.code);
    }
    for (const PlainKey& k : plain_keys)
        if (key_defined(k.sequence) == 0) define_key(k.sequence, k.code);

    // F1-F10 alone and with Shift, Ctrl or Alt as xterm and its kin send
    // them ("\x1b[1;5P" is Ctrl-F1, "\x1b[17;2~" Shift-F6), where the
    // terminal description lacks them. Curses numbers the groups of twelve
    // plain, Shift, Ctrl, Ctrl-Shift, Alt.
    static const char* const last_f1_f4 = "PQRS";
    static const int f5_to_f10[] = {15, 17, 18, 19, 20, 21};
    // Each pair is the modifier number that xterm sends (1 none, 2 Shift, 5 Ctrl, 3 Alt) and the
    // curses group it is filed under. Ctrl-Shift gets no binding.
    static const struct { int modifier; int group; } groups[] = {{1, 0}, {2, 1}, {5, 2}, {3, 4}};
    for (const auto& g : groups)
        for (int f = 1; f <= 10; ++f) {
            char seq[16];
            // Example: Shift-F6 gives tilde number 17 and "\x1b[17;2~", bound to KEY_F(6 + 12),
            // which key_code_of maps to key::shift_f1 + 5. Plain F1-F4 use the Esc O forms.
            if (f <= 4 && g.modifier == 1)
                std::snprintf(seq, sizeof seq, "\x1bO%c", last_f1_f4[f - 1]);
            else if (f <= 4)
                std::snprintf(seq, sizeof seq, "\x1b[1;%d%c", g.modifier, last_f1_f4[f - 1]);
            else if (g.modifier == 1)
                std::snprintf(seq, sizeof seq, "\x1b[%d~", f5_to_f10[f - 5]);
            else
                std::snprintf(seq, sizeof seq, "\x1b[%d;%d~", f5_to_f10[f - 5], g.modifier);
            if (key_defined(seq) == 0) define_key(seq, KEY_F(f + 12 * g.group));
        }
}

// The glyph of a screen byte where the locale cannot show Unicode: ASCII,
// the line-drawing set for frames and blocks, '?' for the rest.
chtype narrow_glyph(std::uint8_t byte) {
    // Printable ASCII stays as it is; everything else goes by its Unicode form. Double and single
    // lines share one ACS glyph, as ACS has only single lines.
    if (byte >= 32 && byte < 127) return byte;
    switch (cp437_to_unicode(byte)) {
    case U' ': case U'\u00A0': return ' ';
    case U'─': case U'═': return ACS_HLINE;
    case U'│': case U'║': return ACS_VLINE;
    case U'┌': case U'╔': case U'╒': case U'╓': return ACS_ULCORNER;
    case U'┐': case U'╗': case U'╕': case U'╖': return ACS_URCORNER;
    case U'└': case U'╚': case U'╘': case U'╙': return ACS_LLCORNER;
    case U'┘': case U'╝': case U'╛': case U'╜': return ACS_LRCORNER;
    case U'├': case U'╞': case U'╟': case U'╠': return ACS_LTEE;
    case U'┤': case U'╡': case U'╢': case U'╣': return ACS_RTEE;
    case U'┬': case U'╤': case U'╥': case U'╦': return ACS_TTEE;
    case U'┴': case U'╧': case U'╨': case U'╩': return ACS_BTEE;
    case U'┼': case U'╪': case U'╫': case U'╬': return ACS_PLUS;
    case U'█': case U'▄': case U'▌': case U'▐': case U'▀': case U'■': return ACS_BLOCK;
    case U'░': case U'▒': case U'▓': return ACS_CKBOARD;
    case U'↑': case U'▲': return ACS_UARROW;
    case U'↓': case U'▼': return ACS_DARROW;
    case U'←': case U'◄': return ACS_LARROW;
    case U'→': case U'►': return ACS_RARROW;
    case U'°': return ACS_DEGREE;
    case U'±': return ACS_PLMINUS;
    case U'≤': return ACS_LEQUAL;
    case U'≥': return ACS_GEQUAL;
    case U'π': return ACS_PI;
    case U'£': return ACS_STERLING;
    case U'•': case U'∙': case U'·': return ACS_BULLET;
    default: return '?';
    }
}

attr_t curses_attributes(const CellLook& look) {
    attr_t a = A_NORMAL;
    if (look.bold) a |= A_BOLD;
    if (look.blink) a |= A_BLINK;
    if (look.reverse) a |= A_REVERSE;
    return a;
}

std::int64_t monotonic_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Keeps the last model, so a resize can be repainted without the program presenting again. pending
// holds keys read from curses that no one has taken yet.
struct TerminalBackend : Backend {
    SCREEN* term = nullptr;
    bool open = false;
    Palette palette = Palette::mono;
    bool unicode = true;             // the locale can show the glyphs
    std::deque<CursesKey> pending;   // read from curses, not yet taken
    Screen last{};                   // the model as last presented
    bool have_last = false;
    bool must_clear = true;

    // LINES and COLS are updated by curses when it reports KEY_RESIZE.
    bool too_small() const { return LINES < screen_rows || COLS < screen_cols; }

    void show_size_message() {
        std::string text = "Tor-Vel needs a terminal of at least 80 columns and 25 rows; this one has " +
                           std::to_string(COLS) + "x" + std::to_string(LINES) + ". Please enlarge it.";
        erase();
        curs_set(0);
        int width = COLS > 0 ? COLS : 1;
        int row = 0;
        std::size_t pos = 0;
        // Example: with a width of 30, the cut goes at the last space at or before column 30; a
        // word longer than the width is split at the edge. The spaces at a cut are skipped.
        while (pos < text.size() && row < LINES) {
            std::size_t len = std::min<std::size_t>(width, text.size() - pos);
            if (pos + len < text.size()) {
                std::size_t cut = text.rfind(' ', pos + len);
                if (cut != std::string::npos && cut > pos) len = cut - pos;
            }
            mvaddnstr(row++, 0, text.c_str() + pos, static_cast<int>(len));
            pos += len;
            while (pos < text.size() && text[pos] == ' ') ++pos;
        }
        refresh();
    }

    // Holds the program while the terminal is too small, showing why; keys
    // pressed meanwhile are dropped, as nobody can see what they would do.
    void wait_for_room() {
        if (!too_small()) return;
        pending.clear();
        while (too_small()) {
            show_size_message();
            // Waits up to 250 ms so that a resize, which arrives as a key, ends the wait.
            // Afterwards the no-delay reading that the rest expects is restored.
            wtimeout(stdscr, 250);
            wint_t ignored = 0;
            wget_wch(stdscr, &ignored);
            wtimeout(stdscr, 0);
        }
        // The message is still on screen, so the next paint starts from a clear one.
        must_clear = true;
    }

    void paint() {
        wait_for_room();
        if (must_clear) {
            clear();
            must_clear = false;
        }
        if (have_last) {
            for (int r = 0; r < screen_rows; ++r) draw_row(r);
            int vis = cursor_visibility(last.cursor_visible, last.cursor_start);
            curs_set(vis);
            // The model counts rows and columns from 1, curses from 0. Out-of-range values are
            // clamped: a row of 0 goes to 0, a row of 30 to 24.
            int row = std::clamp(last.cursor_row, 1, screen_rows) - 1;
            int col = std::clamp(last.cursor_col, 1, screen_cols) - 1;
            move(row, col);
        }
        refresh();
    }

    void draw_row(int r) {
        if (unicode) {
            cchar_t cells[screen_cols];
            for (int c = 0; c < screen_cols; ++c) {
                const Cell& cell = last.cells[r][c];
                CellLook look = cell_look(cell.attr, palette);
                // A hidden cell is drawn as a space, so mono text with equal colours does not
                // show.
                wchar_t text[2] = {look.hidden ? L' ' : static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
                setcchar(&cells[c], text, curses_attributes(look), static_cast<short>(look.pair), nullptr);
            }
            // The row is written in one call without wrapping; paint places the cursor after all
            // rows.
            mvadd_wchnstr(r, 0, cells, screen_cols);
        } else {
            // One more than a row, for the terminating 0.
            chtype cells[screen_cols + 1];
            for (int c = 0; c < screen_cols; ++c) {
                const Cell& cell = last.cells[r][c];
                CellLook look = cell_look(cell.attr, palette);
                chtype glyph = look.hidden ? ' ' : narrow_glyph(cell.ch);
                cells[c] = glyph | curses_attributes(look) | COLOR_PAIR(look.pair);
            }
            cells[screen_cols] = 0;
            mvaddchnstr(r, 0, cells, screen_cols);
        }
    }

    void after_resize() {
        must_clear = true;
        paint();
    }

    void present(const Screen& s) override {
        if (!open) return;
        // A whole copy, so later repaints after a resize need no new present.
        last = s;
        have_last = true;
        paint();
    }

    // Moves every keyboard result that is already waiting into `pending`.
    void take_waiting_events() {
        wint_t w = 0;
        // With no-delay reading, wget_wch returns ERR once nothing is waiting. KEY_CODE_YES marks
        // a function key, which is why the flag travels with the code.
        for (int r; (r = wget_wch(stdscr, &w)) != ERR;)
            pending.push_back(CursesKey{static_cast<int>(w), r == KEY_CODE_YES});
    }

    // Reads everything waiting, so an Esc can be judged together with what follows it. Returns 0
    // when no key has a code. A resize repaints and reads again instead of reaching the caller.
    int read_key() override {
        if (!open) return 0;
        if (too_small()) after_resize();
        take_waiting_events();
        for (;;) {
            int code = take_key(pending);
            if (code != resize_seen) return code;
            after_resize();
            take_waiting_events();
        }
    }

    void wait_for_input(int ms) override {
        // A key is already waiting, so there is nothing to wait for.
        if (!open || !pending.empty()) return;
        if (too_small()) {
            after_resize();
            return;
        }
        // A negative wait becomes 0, so the call only looks once. The one result read is queued
        // for read_key.
        wtimeout(stdscr, ms < 0 ? 0 : ms);
        wint_t w = 0;
        int r = wget_wch(stdscr, &w);
        wtimeout(stdscr, 0);
        if (r != ERR) pending.push_back(CursesKey{static_cast<int>(w), r == KEY_CODE_YES});
    }

    void bell() override {
        if (open) ::beep();
    }
    std::int64_t now_ms() override { return monotonic_ms(); }
    void note(std::string_view) override {}
    bool interactive() const override { return true; }
};

TerminalBackend terminal;
bool exit_hook_set = false;

}  // namespace

// A second call only selects this backend again; curses is set up once until
// close_terminal_backend.
void install_terminal_backend() {
    if (terminal.open) {
        set_backend(&terminal);
        return;
    }
    // Read before curses switches to raw mode, so the signal handler restores the shell's modes.
    // Also read before any handler is set, so install_signal_handlers sees a SIG_IGN left by the
    // shell.
    have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;
    for (int i = 0; i < restoring_count; ++i) sigaction(restoring_signals[i], nullptr, &previous_actions[i]);

    // The locale is set before newterm, so curses and nl_langinfo below see the user's character
    // set.
    std::setlocale(LC_ALL, "");
    // Numbers in settings and files are always written with a point.
    std::setlocale(LC_NUMERIC, "C");
    terminal.term = newterm(nullptr, stdout, stdin);
    if (terminal.term == nullptr) {
        const char* name = std::getenv("TERM");
        // Nothing is on the screen yet and nothing needs undoing.
        std::fprintf(stderr, "torvel: cannot use this terminal (TERM=%s).\n", name ? name : "");
        std::exit(1);
    }
    set_term(terminal.term);
    raw();
    nonl();
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // An Esc with no further byte within 25 ms comes back alone.
    set_escdelay(25);
    bind_extra_keys();

    const char* no_color = std::getenv("NO_COLOR");
    terminal.palette = Palette::mono;
    // A NO_COLOR that is set and not empty keeps mono. Otherwise 16 colours need pairs up to 128,
    // and 8 colours pairs up to 63.
    if (!(no_color && *no_color) && has_colors() && start_color() == OK && COLORS >= 8) {
        if (COLORS >= 16 && COLOR_PAIRS >= 129) terminal.palette = Palette::colours16;
        else if (COLOR_PAIRS >= 64) terminal.palette = Palette::colours8;
    }
    if (terminal.palette != Palette::mono) {
        int fgs = terminal.palette == Palette::colours16 ? 16 : 8;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < fgs; ++fg) {
                int pair = colour_pair(fg, bg, terminal.palette);
                // Pair 0 belongs to curses and is left as it is.
                if (pair != 0) init_pair(static_cast<short>(pair), curses_colour(fg), curses_colour(bg));
            }
    }
    screen.video_mode = terminal.palette == Palette::mono ? 7 : 3;

    const char* codeset = nl_langinfo(CODESET);
    // Only a codeset of exactly "UTF-8" gets the Unicode glyphs; any other uses narrow_glyph.
    terminal.unicode = codeset && std::strcmp(codeset, "UTF-8") == 0;
    terminal.pending.clear();
    terminal.have_last = false;
    terminal.must_clear = true;
    terminal.open = true;
    // Comes after newterm, since the reset sequence is read from the loaded terminal description.
    install_signal_handlers();
    // Registered once, however often the backend is reopened, so an exit through std::exit still
    // restores the terminal.
    if (!exit_hook_set) {
        std::atexit(close_terminal_backend);
        exit_hook_set = true;
    }
    set_backend(&terminal);
}

void close_terminal_backend() {
    if (!terminal.open) return;
    // Cleared first, so the atexit call after an explicit close returns at once.
    terminal.open = false;
    endwin();
    remove_signal_handlers();
    delscreen(terminal.term);
    terminal.term = nullptr;
    // Whatever still asks for keys now gets the Esc of the stand-in
    // backend instead of waiting for ever on a closed terminal.
    if (&backend() == &terminal) set_backend(nullptr);
}

}  // namespace tv
