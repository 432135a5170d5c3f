// A job that fails once printing has begun on a printer still leaves the
// printer as a finished job leaves it, so the next job does not begin
// inside a graphics line or in the middle of a sheet.
#pragma once

#include <string>

namespace tv {

// Sends the commands still queued (each whole; the graphics lines not
// begun are dropped), feeds out the sheet under way, sends the job's
// closing codes and ends the job on the destination (a command gets the
// end of its input and is waited for). Nothing when the destination is no
// printer (a file or a preview holds a whole job or none: the caller drops
// it) or when the printer itself is what failed. Returns why the sheet
// could not be fed out; empty when it was, or nothing was to be done.
std::string end_stream_after_failure();

}  // namespace tv
