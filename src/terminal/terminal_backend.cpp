// The terminal backend: the screen model drawn through ncurses, keys read
// without waiting, and the terminal restored on every way out, signals
// included.
#include "terminal/wide_curses.h"
#include "terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "base/program_error.h"
#include "charset/cp437.h"
#include "process/fatal_signals.h"
#include "process/termination_request.h"
#include "terminal/backend.h"
#include "terminal/keys.h"
#include "terminal/picture_curses.h"
#include "terminal/run_mode.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"

namespace tv {

namespace {

// What putting the terminal back on a signal needs, prepared beforehand so
// that it only calls write and tcsetattr.
struct termios shell_modes;
bool have_shell_modes = false;
char reset_sequence[512];
std::size_t reset_length = 0;
volatile sig_atomic_t curses_active = 0;

// True when the program's process group has the terminal in the
// foreground. A program outside it (stopped, then ended by a signal from
// the shell) that wrote to the terminal or set its modes would be stopped
// by SIGTTOU, and the terminal is the shell's then: it is left alone.
// Async-signal-safe.
bool in_foreground() { return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

// True when the terminal's input has ended: it hung up (the terminal
// emulator or the connection went away) or reads as the end of a file.
// Called when curses found no key.
bool input_ended() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, 0) <= 0) return false;
    if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    // Readable with nothing to read: a read would return the end of file.
    int waiting = 0;
    return (in.revents & POLLIN) != 0 && ::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
}

// The terminal's part of ending on a signal (fatal_signals.h).
extern "C" void restore_terminal_on_signal() {
    if (!curses_active || !in_foreground()) return;
    if (reset_length > 0) {
        ssize_t ignored = write(STDOUT_FILENO, reset_sequence, reset_length);
        (void)ignored;
    }
    if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
}

// Appends a terminfo string without its "$<...>" padding.
void append_capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
    for (; *s; ++s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* close = std::strchr(s, '>');
            if (close) {
                s = close;
                continue;
            }
        }
        if (reset_length + 1 < sizeof reset_sequence) reset_sequence[reset_length++] = *s;
    }
}

bool capability_present(const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

void prepare_signal_restore() {
    reset_length = 0;
    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmkx");
    append_capability("rmcup");
    if (!capability_present("rmcup")) append_capability("clear");
    curses_active = 1;
    set_signal_restorer(restore_terminal_on_signal);
}

void forget_signal_restore() {
    curses_active = 0;
    set_signal_restorer(nullptr);
}

// Sequences of Ctrl with a cursor key: the terminal description's own
// (an extended capability) and those common terminals send.
struct ExtraKey {
    const char* capability;
    const char* fallbacks[2];
    int code;
};
const ExtraKey extra_keys[] = {
    {"kHOM5", {"\x1b[1;5H", "\x1b[7^"}, curses_ctrl_home}, {"kEND5", {"\x1b[1;5F", "\x1b[8^"}, curses_ctrl_end},
    {"kLFT5", {"\x1b[1;5D", "\x1bOd"}, curses_ctrl_left},  {"kRIT5", {"\x1b[1;5C", "\x1bOc"}, curses_ctrl_right},
    {"kPRV5", {"\x1b[5;5~", "\x1b[5^"}, curses_ctrl_pgup}, {"kNXT5", {"\x1b[6;5~", "\x1b[6^"}, curses_ctrl_pgdn},
};

// Home and End as other terminals than the described one send them.
struct PlainKey {
    const char* sequence;
    int code;
};
const PlainKey plain_keys[] = {
    {"\x1b[H", KEY_HOME}, {"\x1bOH", KEY_HOME}, {"\x1b[1~", KEY_HOME}, {"\x1b[7~", KEY_HOME},
    {"\x1b[F", KEY_END},  {"\x1bOF", KEY_END},  {"\x1b[4~", KEY_END},  {"\x1b[8~", KEY_END},
};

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
    static const struct {
        int modifier;
        int group;
    } groups[] = {{1, 0}, {2, 1}, {5, 2}, {3, 4}};
    for (const auto& g : groups)
        for (int f = 1; f <= 10; ++f) {
            char seq[16];
            if (f <= 4 && g.modifier == 1) std::snprintf(seq, sizeof seq, "\x1bO%c", last_f1_f4[f - 1]);
            else if (f <= 4) std::snprintf(seq, sizeof seq, "\x1b[1;%d%c", g.modifier, last_f1_f4[f - 1]);
            else if (g.modifier == 1) std::snprintf(seq, sizeof seq, "\x1b[%d~", f5_to_f10[f - 5]);
            else std::snprintf(seq, sizeof seq, "\x1b[%d;%d~", f5_to_f10[f - 5], g.modifier);
            if (key_defined(seq) == 0) define_key(seq, KEY_F(f + 12 * g.group));
        }
}

// The glyph of a screen byte where the locale cannot show Unicode: ASCII,
// the line-drawing set for frames and blocks, '?' for the rest.
chtype narrow_glyph(std::uint8_t byte) {
    if (byte >= 32 && byte < 127) return byte;
    switch (cp437_to_unicode(byte)) {
        case U' ':
        case U'\u00A0': return ' ';
        case U'─':
        case U'═': return ACS_HLINE;
        case U'│':
        case U'║': return ACS_VLINE;
        case U'┌':
        case U'╔':
        case U'╒':
        case U'╓': return ACS_ULCORNER;
        case U'┐':
        case U'╗':
        case U'╕':
        case U'╖': return ACS_URCORNER;
        case U'└':
        case U'╚':
        case U'╘':
        case U'╙': return ACS_LLCORNER;
        case U'┘':
        case U'╝':
        case U'╛':
        case U'╜': return ACS_LRCORNER;
        case U'├':
        case U'╞':
        case U'╟':
        case U'╠': return ACS_LTEE;
        case U'┤':
        case U'╡':
        case U'╢':
        case U'╣': return ACS_RTEE;
        case U'┬':
        case U'╤':
        case U'╥':
        case U'╦': return ACS_TTEE;
        case U'┴':
        case U'╧':
        case U'╨':
        case U'╩': return ACS_BTEE;
        case U'┼':
        case U'╪':
        case U'╫':
        case U'╬': return ACS_PLUS;
        case U'█':
        case U'▄':
        case U'▌':
        case U'▐':
        case U'▀':
        case U'■': return ACS_BLOCK;
        case U'░':
        case U'▒':
        case U'▓': return ACS_CKBOARD;
        case U'↑':
        case U'▲': return ACS_UARROW;
        case U'↓':
        case U'▼': return ACS_DARROW;
        case U'←':
        case U'◄': return ACS_LARROW;
        case U'→':
        case U'►': return ACS_RARROW;
        case U'°': return ACS_DEGREE;
        case U'±': return ACS_PLMINUS;
        case U'≤': return ACS_LEQUAL;
        case U'≥': return ACS_GEQUAL;
        case U'π': return ACS_PI;
        case U'£': return ACS_STERLING;
        case U'•':
        case U'∙':
        case U'·': return ACS_BULLET;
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

struct TerminalBackend : Backend {
    SCREEN* term = nullptr;
    bool open = false;
    Palette palette = Palette::mono;
    bool unicode = true;            // the locale can show the glyphs
    std::deque<CursesKey> pending;  // read from curses, not yet taken
    Screen last{};                  // the model as last presented
    bool have_last = false;
    bool must_clear = true;
    bool picture_up = false;  // a picture covers the terminal, not the model
    int size_generation = 0;
    int sixel_answer = -1;  // the terminal's answer, asked once: 0 no, 1 yes

    bool too_small() const { return LINES < screen_rows || COLS < screen_cols; }

    void show_size_message() {
        std::string text = "Tor-Vel needs a terminal of at least 80 columns and 25 rows; this one has " +
                           std::to_string(COLS) + "x" + std::to_string(LINES) + ". Please enlarge it.";
        erase();
        curs_set(0);
        int width = COLS > 0 ? COLS : 1;
        int row = 0;
        std::size_t pos = 0;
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
        while (too_small() && !termination_requested()) {
            show_size_message();
            wtimeout(stdscr, 250);
            wint_t ignored = 0;
            if (wget_wch(stdscr, &ignored) == ERR) end_if_input_ended();
            wtimeout(stdscr, 0);
        }
        must_clear = true;
    }

    void paint() {
        wait_for_room();
        if (must_clear) {
            clear();
            must_clear = false;
        }
        if (have_last && !picture_up) {
            for (int r = 0; r < screen_rows; ++r) draw_row(r);
            int vis = cursor_visibility(last.cursor_visible, last.cursor_start);
            curs_set(vis);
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
                wchar_t text[2] = {look.hidden ? L' ' : static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
                setcchar(&cells[c], text, curses_attributes(look), static_cast<short>(look.pair), nullptr);
            }
            mvadd_wchnstr(r, 0, cells, screen_cols);
        } else {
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
        ++size_generation;
        paint();
    }

    void present(const Screen& s) override {
        if (!open) return;
        last = s;
        have_last = true;
        // A picture covers the terminal until it is ended, which draws the
        // model again: painting now could only clear it (a first paint
        // clears the terminal), leaving a blank screen until the next key.
        if (!picture_up) paint();
    }

    // Moves every keyboard result that is already waiting into `pending`.
    // A terminal whose input has ended (gone while SIGHUP is ignored) ends
    // the program as the hangup would: nothing can be read or answered.
    void take_waiting_events() {
        wint_t w = 0;
        bool any = false;
        for (int r; (r = wget_wch(stdscr, &w)) != ERR; any = true)
            pending.push_back(CursesKey{static_cast<int>(w), r == KEY_CODE_YES});
        if (!any) end_if_input_ended();
    }

    void end_if_input_ended() {
        // While a printer job is finished first, the hangup is only noted.
        if (input_ended() && !defer_hangup()) end_as_on_hangup();
    }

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
        if (!open || !pending.empty()) return;
        if (too_small()) {
            after_resize();
            return;
        }
        wtimeout(stdscr, ms < 0 ? 0 : ms);
        wint_t w = 0;
        int r = wget_wch(stdscr, &w);
        wtimeout(stdscr, 0);
        if (r != ERR) pending.push_back(CursesKey{static_cast<int>(w), r == KEY_CODE_YES});
        else end_if_input_ended();
    }

    void bell() override {
        if (open) ::beep();
    }
    void note(std::string_view) override {}
    bool interactive() const override { return true; }

    TerminalSize terminal_size() override { return curses_terminal_size(size_generation); }
    void show_picture(const Picture& picture) override {
        if (!open) return;
        wait_for_room();
        picture_up = true;
        draw_picture_with_curses(picture, unicode);
    }
    void end_picture() override {
        if (!open || !picture_up) return;
        picture_up = false;
        must_clear = true;  // a sixel image is not curses's to clear
        paint();
    }
    bool locale_is_utf8() const override { return unicode; }
    bool draws_sixel() override {
        if (open && sixel_answer < 0) sixel_answer = ask_terminal_for_sixel() ? 1 : 0;
        return sixel_answer == 1;
    }
};

TerminalBackend terminal;
bool exit_hook_set = false;

}  // namespace

void install_terminal_backend() {
    if (terminal.open) {
        set_backend(&terminal);
        return;
    }
    have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;

    std::setlocale(LC_ALL, "");
    // Numbers in settings and files are always written with a point.
    std::setlocale(LC_NUMERIC, "C");
    terminal.term = newterm(nullptr, stdout, stdin);
    if (terminal.term == nullptr) {
        const char* name = std::getenv("TERM");
        // Nothing is on the screen yet and nothing needs undoing.
        throw ProgramExit{1, std::string("torvel: cannot use this terminal (TERM=") + (name ? name : "") + ")."};
    }
    set_term(terminal.term);
    if (!capability_present("cup")) {
        // Without cursor addressing (TERM=dumb) no screen can be drawn.
        const char* name = std::getenv("TERM");
        endwin();
        delscreen(terminal.term);
        terminal.term = nullptr;
        throw ProgramExit{1, std::string("torvel: this terminal cannot place the cursor (TERM=") + (name ? name : "") +
                                 "); use a terminal such as xterm or linux, or print at once with /GO."};
    }
    raw();
    nonl();
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    bind_extra_keys();

    const char* no_color = std::getenv("NO_COLOR");
    terminal.palette = Palette::mono;
    if (!(no_color && *no_color) && has_colors() && start_color() == OK && COLORS >= 8) {
        if (COLORS >= 16 && COLOR_PAIRS >= 129) terminal.palette = Palette::colours16;
        else if (COLOR_PAIRS >= 64) terminal.palette = Palette::colours8;
    }
    if (terminal.palette != Palette::mono) {
        int fgs = terminal.palette == Palette::colours16 ? 16 : 8;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < fgs; ++fg) {
                int pair = colour_pair(fg, bg, terminal.palette);
                if (pair != 0) init_pair(static_cast<short>(pair), curses_colour(fg), curses_colour(bg));
            }
    }
    terminal_state.screen.video_mode = terminal.palette == Palette::mono ? 7 : 3;

    const char* codeset = nl_langinfo(CODESET);
    terminal.unicode = codeset && std::strcmp(codeset, "UTF-8") == 0;
    terminal.pending.clear();
    terminal.have_last = false;
    terminal.must_clear = true;
    terminal.picture_up = false;
    terminal.open = true;
    prepare_signal_restore();
    if (!exit_hook_set) {
        std::atexit(close_terminal_backend);
        exit_hook_set = true;
    }
    set_backend(&terminal);
}

void close_terminal_backend() {
    if (!terminal.open) return;
    terminal.open = false;
    forget_signal_restore();
    if (in_foreground()) {
        endwin();
        // With an alternate screen the shell's screen comes back by itself;
        // without one (TERM=linux, vt100) the program's last screen would
        // stay behind: leave it cleared, the cursor at the top left, for the
        // closing line.
        if (!capability_present("rmcup") && capability_present("clear")) {
            putp(tigetstr("clear"));
            std::fflush(stdout);
        }
    }
    delscreen(terminal.term);
    terminal.term = nullptr;
    // Whatever still asks for keys now gets the Esc of the stand-in
    // backend instead of waiting for ever on a closed terminal.
    if (&backend() == &terminal) set_backend(nullptr);
}

}  // namespace tv
