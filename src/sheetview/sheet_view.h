// The sheet view: the job as set up, composed exactly as it would print,
// shown one sheet at a time over the whole terminal (braille, half blocks
// or sixel, picture.h), with a status line on the last row. Keys: + and -
// zoom, 1 for 1:1 (a cell dot a printer dot), 0 the whole sheet, the
// arrows pan, PgUp and PgDn the previous and next sheet, Home and End the
// first and last, t a quarter turn, Esc back.
#pragma once

#include <string>

#include "preview/braille.h"
#include "sheetview/sheet_view_state.h"
#include "terminal/picture.h"

namespace tv {

// From the print set-up: the view of the job as the settings stand; the
// settings, the screen and the printing room's paper come back as they were.
void view_job_as_set_up();

// The view from its first sheet until Esc (or until the job cannot be
// composed, which was said already).
void run_sheet_view();

// What a key does to the view (sheet_view_state), the sheet in view being
// `sheet`; the terminal's size as `size` says.
ViewStep view_key(int key, const preview::DotGrid& sheet, const TerminalSize& size);

// The picture of `sheet` as the view stands, and its status line.
Picture view_picture(const preview::DotGrid& sheet, const TerminalSize& size);
std::string view_status(const preview::DotGrid& sheet, const TerminalSize& size);

// The cell dots the view shows across and down (the terminal less its
// last row), and how many of them a cell holds.
struct ViewArea {
    int width = 0;
    int height = 0;
};
ViewArea view_area(PictureKind kind, const TerminalSize& size);

}  // namespace tv
