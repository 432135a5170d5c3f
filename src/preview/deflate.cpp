#include "preview/deflate.h"

#include <zlib.h>

#include <limits>
#include <new>
#include <stdexcept>

namespace tv::preview {

void deflate_text(std::string_view text, std::vector<std::uint8_t>& out, int level) {
    // zlib takes at most 4 GB in one call; a page's content never nears it
    // unless a stream of gigabytes strikes one sheet with unlike lines.
    if (text.size() > std::numeric_limits<uInt>::max()) throw std::length_error("a page too large to compress");
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) throw std::bad_alloc();
    out.resize(deflateBound(&z, static_cast<uLong>(text.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // The bound holds the whole result: one call ends the stream.
    const int ended = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (ended != Z_STREAM_END) throw std::bad_alloc();
}

}  // namespace tv::preview
