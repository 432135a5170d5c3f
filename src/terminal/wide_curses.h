// ncurses with its wide-character interface (get_wch, cchar_t) for the
// terminal backend's files. Include it before anything else: its feature
// macros must come before the first system header.
#pragma once

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
