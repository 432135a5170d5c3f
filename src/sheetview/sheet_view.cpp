/*
 * Runs the sheet view: shows one composed sheet of the print job at a time and takes keys to zoom,
 * pan, turn and move between sheets. run_sheet_view alternates between show_wanted, which draws
 * the held wanted sheet and answers keys until it returns a ViewStep, and compose_job, which runs
 * the job from its start and calls show_wanted from inside the run once the wanted sheet is held.
 * All view state lives in sheet_view_state: place, zoom, fit, turn, wanted and known sheet
 * numbers, held sheets. The place is clamped before each drawing.
 */
#include "sheetview/sheet_view.h"

#include <algorithm>
#include <climits>

#include "base/settings.h"
#include "printing/printing_state.h"
#include "sheetview/sheet_composing.h"
#include "sheetview/sheet_drawing.h"
#include "terminal/backend.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"
#include "ui/windows.h"

namespace tv {

namespace {

SheetViewState& s = sheet_view_state;

// A cell's pixels where the terminal does not say them.
constexpr int usual_cell_width = 10;
// Used only when the terminal gives no cell size: 80 columns then make 800 pixels across.
constexpr int usual_cell_height = 20;

// Printer dots across and down as shown, after any turn.
struct Extent {
    std::int32_t columns;
    std::int32_t rows;
};

// The sheet's dots as shown: turned, the lines read across.
Extent shown_extent(const preview::DotGrid& sheet) {
    // Turning swaps the axes: a sheet 2000 columns by 3000 rows shows 3000 across and 2000 down.
    return s.turned ? Extent{sheet.rows, sheet.columns} : Extent{sheet.columns, sheet.rows};
}

// Rounds up for positive operands: ceil_div(2001, 1000) is 3.
std::int32_t ceil_div(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>((a + b - 1) / b); }

// The least shrink that shows the whole sheet.
int fitting_shrink(Extent e, ViewArea area) {
    if (area.width <= 0 || area.height <= 0) return 1;
    // For example, 2400 by 3300 dots in a braille area of 160 by 92 gives max(1, 15, 36) = 36.
    return std::max({1, ceil_div(e.columns, area.width), ceil_div(e.rows, area.height)});
}

// In fit mode the shrink is worked out from the area each time, so a new terminal size refits;
// otherwise the stored zoom holds.
view::Zoom current_zoom(Extent e, ViewArea area) { return s.fit ? view::Zoom{fitting_shrink(e, area), false} : s.zoom; }

// Printer dots in view across and down at the zoom.
Extent dots_in_view(view::Zoom zoom, ViewArea area) {
    // Doubled shows half the area's dots each way; otherwise each cell dot covers `shrink` printer
    // dots. Never below 1, so a pan step is at least one dot.
    if (zoom.doubled) return {std::max(1, area.width / 2), std::max(1, area.height / 2)};
    return {std::max(1, area.width * zoom.shrink), std::max(1, area.height * zoom.shrink)};
}

// Keeps the view on the sheet: no blank beyond its right or bottom edge
// while there is sheet to show.
void clamp_place(Extent e, ViewArea area) {
    const view::Zoom zoom = current_zoom(e, area);
    const Extent in_view = dots_in_view(zoom, area);
    // The max(0, …) keeps the bound valid when the sheet is smaller than the view, which pins the
    // place at 0.
    s.left = std::clamp(s.left, 0, std::max(0, e.columns - in_view.columns));
    s.top = std::clamp(s.top, 0, std::max(0, e.rows - in_view.rows));
    // Fit shows the whole sheet from its corner, so any place is dropped.
    if (s.fit) s.left = s.top = 0;
}

// A new zoom, the centre of the view kept where it was on the sheet.
void zoom_to(view::Zoom zoom, bool fit, Extent e, ViewArea area) {
    // The centre is taken before the zoom changes and the corner set from it after: at 640 dots
    // across with left 1000 the centre is 1320; at 320 across the new left is 1160.
    const Extent before = dots_in_view(current_zoom(e, area), area);
    const std::int64_t cx = s.left + before.columns / 2, cy = s.top + before.rows / 2;
    s.fit = fit;
    s.zoom = zoom;
    const Extent after = dots_in_view(current_zoom(e, area), area);
    s.left = static_cast<std::int32_t>(cx - after.columns / 2);
    s.top = static_cast<std::int32_t>(cy - after.rows / 2);
    clamp_place(e, area);
}

// The step to the wanted sheet: shown at once when held, else composed on
// (a run under way that has not reached it) or anew.
ViewStep go_to_sheet(int number) {
    // `wanted` is set even when the sheet is not held, since the composing run opens the view once
    // that sheet is held.
    s.wanted = number;
    if (held_sheet(number) != nullptr) return ViewStep::stay;
    // A run under way that has not handed this sheet on can go on to it; an earlier sheet let go
    // from memory, or no run going, needs the job composed anew.
    if (s.composing && number > s.printer.sheets_handed) return ViewStep::compose;
    return ViewStep::restart;
}

// Beeps and keeps the view as it is.
ViewStep refused() {
    beep();
    return ViewStep::stay;
}

std::string zoom_text(view::Zoom zoom) {
    if (zoom.doubled) return "2:1";
    return "1:" + std::to_string(zoom.shrink);
}

// From 250, span 500, whole 1000 gives "25-75%"; the end is capped at `whole`, so the last view
// reads 100%.
std::string percent_range(std::int64_t from, std::int64_t span, std::int64_t whole) {
    if (whole <= 0) return "0-100%";
    const std::int64_t to = std::min(whole, from + span);
    return std::to_string(from * 100 / whole) + "-" + std::to_string(to * 100 / whole) + "%";
}

// The byte count adds each cell's UTF-8 length, 1 to 3 bytes, to the sixel and status lengths; the
// size generation drawn is kept to detect a resize.
void draw(const preview::DotGrid& sheet, const TerminalSize& size) {
    clamp_place(shown_extent(sheet), view_area(s.kind, size));
    const Picture picture = view_picture(sheet, size);
    show_picture(picture);
    s.drawn_generation = size.generation;
    s.bytes_drawn = picture.sixel.size() + picture.status.size();
    for (const std::u32string& row : picture.rows)
        for (const char32_t c : row) s.bytes_drawn += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// Shows the wanted sheet and takes keys until one needs another sheet
// composed, or Esc.
ViewStep show_wanted() {
    for (;;) {
        const preview::DotGrid* sheet = held_sheet(s.wanted);
        if (sheet == nullptr) return go_to_sheet(s.wanted);
        TerminalSize size = terminal_size();
        clamp_place(shown_extent(*sheet), view_area(s.kind, size));
        draw(*sheet, size);
        int k = 0;
        // Waits for a key in 100 ms steps, breaking out when the terminal's size generation
        // changes so the loop redraws at the new size.
        while ((k = poll_key()) == 0) {
            if (terminal_size().generation != s.drawn_generation) break;
            backend().wait_for_input(100);
        }
        if (k == 0) continue;  // drawn anew at the new size
        // A resize that came with the key is drawn before the key is acted on.
        if (terminal_size().generation != s.drawn_generation) draw(*sheet, terminal_size());
        const ViewStep step = view_key(k, *sheet, terminal_size());
        // Keys that only move or zoom keep the loop here; a step needing another sheet, or Esc,
        // goes back to the caller.
        if (step != ViewStep::stay) return step;
    }
}

}  // namespace

ViewArea view_area(PictureKind kind, const TerminalSize& size) {
    // The last terminal row is left for the status line.
    const int rows = std::max(0, size.rows - 1);
    switch (kind) {
        // A braille cell holds 2 by 4 dots, a half-block cell 1 by 2.
        case PictureKind::braille: return {size.cols * 2, rows * 4};
        case PictureKind::blocks: return {size.cols, rows * 2};
        case PictureKind::sixel: {
            const int cw = size.cell_width > 0 ? size.cell_width : usual_cell_width;
            // With 24 rows of 20-pixel cells the height is 23 × 20 = 460, cut to 456 pixels.
            const int ch = size.cell_height > 0 ? size.cell_height : usual_cell_height;
            // Whole bands of six pixel rows, all above the last row.
            return {size.cols * cw, rows * ch / 6 * 6};
        }
    }
    return {};
}

ViewStep view_key(int key, const preview::DotGrid& sheet, const TerminalSize& size) {
    const Extent e = shown_extent(sheet);
    const ViewArea area = view_area(s.kind, size);
    const view::Zoom zoom = current_zoom(e, area);
    const int fit = fitting_shrink(e, area);
    const Extent in_view = dots_in_view(zoom, area);
    switch (key) {
        case '+':
        case '=':
            if (zoom.doubled) return refused();
            // Zooming in lowers the shrink by one; from 1:1 it goes to doubled, which is the
            // closest zoom.
            zoom_to(zoom.shrink > 1 ? view::Zoom{zoom.shrink - 1, false} : view::Zoom{1, true}, false, e, area);
            return ViewStep::stay;
        case '-':
            // Zooming out stops at the fitting shrink; from doubled it goes to 1:1, and a step
            // that reaches the fitting shrink turns fit mode on.
            if (s.fit || (!zoom.doubled && zoom.shrink >= fit)) return refused();
            if (zoom.doubled) zoom_to({1, false}, fit == 1, e, area);
            else zoom_to({zoom.shrink + 1, false}, zoom.shrink + 1 >= fit, e, area);
            return ViewStep::stay;
        case '1': zoom_to({1, false}, false, e, area); return ViewStep::stay;
        // '0' fits the whole sheet; '1' shows printer dots one to one.
        case '0': zoom_to({fit, false}, true, e, area); return ViewStep::stay;
        case 't':
        case 'T':
            s.turned = !s.turned;
            // Turning resets the place to the corner, since the old place was measured on the
            // other axes.
            s.left = s.top = 0;
            clamp_place(shown_extent(sheet), area);
            return ViewStep::stay;
        // Arrows pan a quarter of the view, at least one dot; clamp_place after the switch pulls
        // the place back onto the sheet.
        case key::left: s.left -= std::max(1, in_view.columns / 4); break;
        case key::right: s.left += std::max(1, in_view.columns / 4); break;
        case key::up: s.top -= std::max(1, in_view.rows / 4); break;
        case key::down: s.top += std::max(1, in_view.rows / 4); break;
        case key::pgup: return s.wanted > 1 ? go_to_sheet(s.wanted - 1) : refused();
        // PgDn at the last sheet is refused only once the whole job is composed; while composing,
        // another sheet may yet come.
        case key::pgdn: return s.whole && s.wanted >= s.known ? refused() : go_to_sheet(s.wanted + 1);
        case key::home: return s.wanted == 1 ? refused() : go_to_sheet(1);
        case key::end:
            if (s.whole) return s.wanted == s.known ? refused() : go_to_sheet(s.known);
            // INT_MAX asks for a sheet beyond any, so composing runs to the end, after which the
            // wanted sheet is lowered to the last one.
            return go_to_sheet(INT_MAX);  // known once composing reaches the end
        // s.closed lets run_sheet_view tell an Esc given inside a composing run from the run
        // simply ending.
        case key::esc: s.closed = true; return ViewStep::close;
        default: return refused();
    }
    clamp_place(e, area);
    return ViewStep::stay;
}

std::string view_status(const preview::DotGrid& sheet, const TerminalSize& size) {
    const Extent e = shown_extent(sheet);
    const ViewArea area = view_area(s.kind, size);
    const view::Zoom zoom = current_zoom(e, area);
    const Extent in_view = dots_in_view(zoom, area);
    // A "+" after the count marks that more sheets may follow.
    std::string line = " Sheet " + std::to_string(s.wanted) + " of " + std::to_string(s.known) + (s.whole ? "" : "+");
    line += "  " + std::string(s.fit ? "whole " : "") + zoom_text(zoom);
    line += "  across " + percent_range(s.left, in_view.columns, e.columns) + " down " +
            percent_range(s.top, in_view.rows, e.rows);
    // The keys named in full where they fit, else the shortest reminder,
    // so that an 80-column status line still ends with its way out.
    const std::string all_keys = "  +- zoom 1 1:1 0 whole arrows PgUp PgDn Home End t turn Esc";
    const std::string few_keys = "  +- 1 0 PgUp PgDn t Esc";
    // The full key list when it fits the columns, else the short one; the line is then cut to the
    // width.
    line += static_cast<int>(line.size() + all_keys.size()) <= size.cols ? all_keys : few_keys;
    if (static_cast<int>(line.size()) > size.cols) line.resize(static_cast<std::size_t>(std::max(0, size.cols)));
    return line;
}

Picture view_picture(const preview::DotGrid& sheet, const TerminalSize& size) {
    // The turned copy is made only when turned; `shown` refers to it or to the sheet.
    const preview::DotGrid turned = s.turned ? preview::turned(sheet) : preview::DotGrid{};
    const preview::DotGrid& shown = s.turned ? turned : sheet;
    const ViewArea area = view_area(s.kind, size);
    const view::Zoom zoom = current_zoom({shown.columns, shown.rows}, area);
    const preview::DotGrid dots = view::zoomed(shown, zoom, s.left, s.top, area.width, area.height);
    Picture picture;
    switch (s.kind) {
        case PictureKind::braille: picture.rows = view::braille_rows(dots); break;
        case PictureKind::blocks: picture.rows = view::block_rows(dots); break;
        case PictureKind::sixel: picture.sixel = view::sixel_image(dots); break;
    }
    picture.status = view_status(sheet, size);
    return picture;
}

void run_sheet_view() {
    // The held-memory limit survives the reset of the view's state.
    const std::size_t limit = s.held_limit;
    reset_sheet_view_state();
    s.held_limit = limit;
    s.kind = picture_kind();
    // Its destructor runs however the view ends, exceptions included, ending the picture and
    // freeing every held sheet and the interpreter.
    struct PictureEnds {
        ~PictureEnds() {
            end_picture();
            // The sheets' memory goes with the view.
            s.held.clear();
            s.use_order.clear();
            s.held_bytes = 0;
            s.printer = {};
            s.under_head = {};
        }
    } ends;
    for (;;) {
        // A sheet still held is shown at once; otherwise the job is composed.
        ViewStep step = held_sheet(s.wanted) != nullptr ? show_wanted() : ViewStep::restart;
        if (step == ViewStep::close) return;
        // Each time round, the job is composed from its start; a key needing a sheet no longer
        // held returns restart and comes back here.
        const PrintOutcome outcome = compose_job(show_wanted);
        // Esc inside the run, or a run that never started, ends the view.
        if (s.closed || outcome == PrintOutcome::not_started) return;
        // A job composed whole without a single sheet is told to the user, and the view ends.
        if (s.whole && s.known == 0) {
            end_picture();
            tell("There is no sheet to show: nothing of the file would be printed. Press a key.");
            return;
        }
        // A wanted sheet past the end, as after End, is lowered to the last one.
        if (s.whole && s.wanted > s.known) s.wanted = s.known;
    }
}

void view_job_as_set_up() {
    // Settings, screen and output position are copied so that Back's destructor puts them back and
    // shows the screen again however the view ends.
    const Settings kept = settings;
    const Screen shown = terminal_state.screen;
    const int row = terminal_state.output_row, col = terminal_state.output_col;
    struct Back {
        const Settings& settings_kept;
        const Screen& screen_kept;
        int row, col;
        ~Back() {
            settings = settings_kept;
            terminal_state.screen = screen_kept;
            terminal_state.output_row = row;
            terminal_state.output_col = col;
            keep_screen_shown();
        }
    } back{kept, shown, row, col};
    run_sheet_view();
}

}  // namespace tv
