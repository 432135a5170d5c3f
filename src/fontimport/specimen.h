// A font's sample sheet, printed through the preview as a PNG image.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "fontformat/font_format.h"

namespace tvfont {

// A specimen that cannot be written where it was asked for; the message
// names the reason, the caller adds the image's name.
struct SpecimenOutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// More than the largest font file: 223 letters of 22 rows of 24 bytes.
constexpr std::size_t max_font_bytes = 1u << 20;
static_assert(max_font_bytes > 224u * tv::max_letter_rows * (tv::max_letter_cells + 2));

// Prints a sample of the font file `font` (its name, every letter 33 to
// 254, text and box drawing) sideways on one letter-size sheet, as the
// program prints, and writes that sheet to `png`. The folder of `png` must
// exist. The work is done in a new folder of a unique name beside `png`,
// made for this run and removed afterwards; a failure leaves no image.
// Throws ImportError about the font, SpecimenOutputError about `png`, or
// the program's errors.
void write_specimen(const std::string& font, const std::string& png);

}  // namespace tvfont
