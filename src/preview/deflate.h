// Text compressed in the zlib format, as a PDF stream with /Filter
// /FlateDecode holds it (libdeflate: whole buffers, faster than zlib at
// the same size).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tv::preview {

// Replaces `out` with `text` deflated in the zlib format at `level` (1
// fastest to 12 smallest). Throws std::bad_alloc when out of memory.
void deflate_text(std::string_view text, std::vector<std::uint8_t>& out, int level = 6);

}  // namespace tv::preview
