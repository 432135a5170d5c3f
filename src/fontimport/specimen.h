// A font's sample sheet, printed through the preview as a PNG image.
#pragma once

#include <string>

namespace tvfont {

// Prints a sample of the font file `font` (its name, every letter 33 to
// 254, text and box drawing) sideways on one letter-size sheet, as the
// program prints, and writes that sheet to `png`. The work is done in a
// folder beside `png` that is removed afterwards; a failure leaves no
// image. Throws ImportError (naming the reason) or the program's errors.
void write_specimen(const std::string& font, const std::string& png);

}  // namespace tvfont
