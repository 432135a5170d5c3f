// Text compressed in the zlib format, as a PDF stream with /Filter
// /FlateDecode holds it, whole buffers at once: by ISA-L's igzip (at its
// fastest level several times faster than zlib's fastest, for a tenth
// more bytes).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tv::preview {

// The levels: 0 fastest to 3 smallest.
constexpr int fastest_deflate = 0;
constexpr int smallest_deflate = 3;

// Replaces `out` with `text` deflated in the zlib format at `level`.
// Throws std::bad_alloc when out of memory.
void deflate_text(std::string_view text, std::vector<std::uint8_t>& out, int level = smallest_deflate);

}  // namespace tv::preview
