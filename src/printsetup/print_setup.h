// The print set-up: the three forms that describe a print job (file and
// paper; magnification; margins, spacing and lines per page) and start the
// print run. Entered from the main menu once the font and print-file lists
// are built; returns to it when the user leaves the first form with Esc.
#pragma once

namespace tv {

void print_setup();

}  // namespace tv
