// A job that fails once printing has begun still leaves the printer as a
// finished job leaves it, so the next job does not begin inside a
// graphics line or in the middle of a sheet.
#pragma once

namespace tv::cups {

// Sends the commands still queued (each whole; the graphics lines not
// begun are dropped), feeds out the sheet under way and sends the job's
// closing codes, then reports the sheets. Nothing when the printer itself
// is what failed; a failure here is written to the log.
void end_stream_after_failure();

}  // namespace tv::cups
