// CCITT Group 4 (ITU-T T.6) coding of a 1-bit sheet: what PDF readers
// decode with CCITTFaxDecode. Dots are the black pixels (BlackIs1 true),
// the rows are coded top to bottom, and the data ends with EOFB.
//
// Printed sheets are mostly white with short runs, which this codes in a
// few milliseconds to a small fraction of a general-purpose compressor's
// output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/raster.h"

namespace tv::preview {

// Replaces `out` with the coded bitmap.
void encode_g4(const Bitmap& b, std::vector<std::uint8_t>& out);

// The decoding parameters to go with it ("Columns=... Rows=... ...").
std::string g4_parameters(const Bitmap& b);

}  // namespace tv::preview
