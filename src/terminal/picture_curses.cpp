#include "terminal/wide_curses.h"
#include "terminal/picture_curses.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "charset/cp437.h"
#include "process/clock.h"

namespace tv {

namespace {

// Writes all of `bytes` to the terminal, waiting while it is busy.
void write_all(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return;  // the terminal is gone; reading its keys ends the program
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&out, 1, 100);
        }
    }
}

}  // namespace

TerminalSize curses_terminal_size(int generation) {
    TerminalSize size;
    size.rows = LINES;
    size.cols = COLS;
    size.generation = generation;
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.cell_width = ws.ws_xpixel / ws.ws_col;
        size.cell_height = ws.ws_ypixel / ws.ws_row;
    }
    return size;
}

void draw_picture_with_curses(const Picture& picture, bool unicode) {
    erase();
    curs_set(0);
    const int text_rows = LINES - 1;
    for (int r = 0; r < text_rows && r < static_cast<int>(picture.rows.size()); ++r) {
        const std::u32string& row = picture.rows[static_cast<std::size_t>(r)];
        const int cells = std::min(static_cast<int>(row.size()), COLS);
        if (unicode) {
            std::wstring wide(row.begin(), row.begin() + cells);
            mvaddnwstr(r, 0, wide.c_str(), cells);
        } else {
            move(r, 0);
            for (int c = 0; c < cells; ++c) {
                const int byte = unicode_to_cp437(row[static_cast<std::size_t>(c)]);
                addch(byte < 0 ? '?' : static_cast<chtype>(byte));
            }
        }
    }
    attron(A_REVERSE);
    mvhline(LINES - 1, 0, ' ', COLS);
    mvaddnstr(LINES - 1, 0, picture.status.c_str(), std::min(static_cast<int>(picture.status.size()), COLS));
    attroff(A_REVERSE);
    // The status line's last cell stays unwritten: writing it would move
    // some terminals' cursor past the end and scroll.
    refresh();
    if (picture.sixel.empty()) return;
    std::fflush(stdout);
    // One write: the cursor saved, the image from the top left corner,
    // the cursor put back where curses left it.
    write_all("\0337\033[1;1H" + picture.sixel + "\0338");
}

bool ask_terminal_for_sixel() {
    std::fflush(stdout);
    write_all("\033[c");
    std::string answer;
    const std::int64_t until = steady_clock_ms() + 300;
    while (answer.empty() || answer.back() != 'c') {
        const std::int64_t left = until - steady_clock_ms();
        if (left <= 0 || answer.size() > 64) break;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, static_cast<int>(left)) <= 0) break;
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) != 1) break;
        answer += byte;
    }
    return device_attributes_name_sixel(answer);
}

}  // namespace tv
