// The job composed exactly as it would print, for the view: the print run
// sends it to a sink of the view's own instead of the destination, and the
// preview's interpreter strikes each sheet's dots as the bytes come. Sheets
// are composed as they are wanted: the view is opened from inside the run
// as soon as the wanted sheet is whole, and the run goes on only when a
// later sheet is wanted. Nothing is printed and no file is written.
#pragma once

#include <functional>

#include "preview/braille.h"
#include "printing/print_run.h"
#include "sheetview/sheet_view_state.h"

namespace tv {

// The sheet held under `number`, marked as just used; null when it is not
// held (not composed yet, or let go to keep memory within the limit).
const preview::DotGrid* held_sheet(int number);
// Holds a sheet's dots, letting go of those used longest ago (never the
// wanted sheet) while the dots held pass the limit.
void hold_sheet(int number, preview::DotGrid&& dots);

// Called while composing whenever the wanted sheet is held; what the view
// decided (ViewStep::compose goes on, the others stop the run).
using ShowWanted = std::function<ViewStep()>;

// Composes the job from its start, through the print run, showing the
// wanted sheet through `show` as soon as it is held. Returns when the job
// is composed to its end or the run was stopped; the destination, the
// screen's keys and the print run's own screen are left as they were.
PrintOutcome compose_job(const ShowWanted& show);

// Interpreter bytes fed at a time: the dots of the sheet under the head are
// gathered into its grid after each piece, so that the dots listed stay few.
constexpr std::size_t composing_piece = 512;

// Feeds stream bytes to the view's interpreter (begun by begin_composing),
// holding every sheet it hands on (for tests and the run's sink).
void begin_composing(double width_in, double height_in);
void feed_composing(const std::uint8_t* data, std::size_t n, const ShowWanted& show);
void finish_composing(const ShowWanted& show);

}  // namespace tv
