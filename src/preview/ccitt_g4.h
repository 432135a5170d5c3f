// CCITT Group 4 (ITU-T T.6) coding of a 1-bit sheet: what PDF readers
// decode with CCITTFaxDecode. Dots are the black pixels (BlackIs1 true),
// the rows are coded top to bottom, and the data ends with EOFB.
//
// Printed sheets are mostly white with short runs, which this codes in a
// few milliseconds to a small fraction of a general-purpose compressor's
// output. The coding of a row depends only on it and the row above, so a
// sheet can be coded in parts, each on a core of its own, and the parts'
// bits joined (preview/g4_coder.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "preview/raster.h"

namespace tv::preview {

// Coded rows not yet joined: whole bytes in bytes[0..at), most significant
// bit first, and `count` (fewer than 8) more bits at the low end of
// `pending`. `bytes` keeps its capacity from one use to the next.
struct G4Part {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    std::uint64_t pending = 0;
    int count = 0;
};

// Replaces `part` with rows first..end-1 coded, the first against the row
// above it (a white row above row 0).
void encode_g4_rows(const Bitmap& b, int first, int end, G4Part& part);

// Replaces `out` with the bits of `parts` (consecutive rows that make a
// whole sheet, in order), ended with EOFB.
void join_g4(const G4Part* parts, std::size_t n, std::vector<std::uint8_t>& out);

}  // namespace tv::preview
