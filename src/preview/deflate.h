// Text compressed with zlib, as a PDF stream with /Filter /FlateDecode
// holds it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tv::preview {

// Replaces `out` with `text` deflated in the zlib format at `level` (1
// fastest to 9 smallest). Throws std::bad_alloc when zlib runs out of
// memory, std::length_error for 4 GB of text or more.
void deflate_text(std::string_view text, std::vector<std::uint8_t>& out, int level = 6);

}  // namespace tv::preview
