#include "preview/deflate.h"

#include <libdeflate.h>

#include <array>
#include <memory>
#include <new>
#include <stdexcept>

namespace tv::preview {

namespace {

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor a level and a thread, made when first asked for: making
// one costs more than compressing a small page.
libdeflate_compressor* compressor(int level) {
    thread_local std::array<std::unique_ptr<libdeflate_compressor, FreeCompressor>, 13> made;
    if (level < 0 || level >= static_cast<int>(made.size())) throw std::invalid_argument("no such deflate level");
    auto& c = made[static_cast<std::size_t>(level)];
    if (!c) c.reset(libdeflate_alloc_compressor(level));
    if (!c) throw std::bad_alloc();
    return c.get();
}

}  // namespace

void deflate_text(std::string_view text, std::vector<std::uint8_t>& out, int level) {
    libdeflate_compressor* c = compressor(level);
    out.resize(libdeflate_zlib_compress_bound(c, text.size()));
    // The bound holds the whole result, so 0 (no room) cannot happen.
    const std::size_t n = libdeflate_zlib_compress(c, text.data(), text.size(), out.data(), out.size());
    if (n == 0) throw std::length_error("a page too large to compress");
    out.resize(n);
}

}  // namespace tv::preview
