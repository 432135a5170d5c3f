// Everything the sheet view keeps while it is open, in one record: the
// sheets composed so far and those still held, where composing stands, and
// how the sheet in view is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>

#include "preview/braille.h"
#include "preview/escp.h"
#include "sheetview/sheet_drawing.h"
#include "terminal/picture.h"

namespace tv {

// What the view does next, decided by a key.
enum class ViewStep {
    stay,     // the sheet in view stays (zoom, pan, turn)
    compose,  // a sheet further on is wanted: composing goes on
    restart,  // an earlier sheet no longer held is wanted: composing starts anew
    close,    // Esc
};

struct SheetViewState {
    // The sheets held, by number, and their order of use (the last used at
    // the back), within `held_limit` bytes of dots; the wanted sheet stays.
    std::map<int, preview::DotGrid> held;
    std::list<int> use_order;
    std::size_t held_bytes = 0;
    std::size_t held_limit = std::size_t{24} << 20;

    // The sheet wanted, and the last sheet the job is known to have so far;
    // `whole` once composing reached the job's end (then `known` is all).
    int wanted = 1;
    int known = 0;
    bool whole = false;
    // The sheet under the print head while composing, and its dots so far.
    bool composing = false;
    bool stop_composing = false;  // the run under way is to be stopped
    preview::Printer printer;
    preview::DotGrid under_head;
    int under_head_number = 0;
    // A view is open inside the composing run (keys are the view's).
    bool viewing = false;
    bool closed = false;  // Esc was pressed

    // How the sheet is shown.
    PictureKind kind = PictureKind::braille;
    bool fit = true;  // the whole sheet fitted to the screen
    view::Zoom zoom;
    bool turned = false;
    std::int32_t left = 0;  // the printer dot at the view's top left
    std::int32_t top = 0;
    int drawn_generation = -1;  // the terminal size drawn for
    std::size_t bytes_drawn = 0;  // sent for the last picture
};

extern SheetViewState sheet_view_state;

void reset_sheet_view_state();

}  // namespace tv
