#include "preview/deflate.h"

#include <isa-l/igzip_lib.h>

#include <array>
#include <limits>
#include <string>
#include <stdexcept>

namespace tv::preview {

namespace {

// The scratch each level works in, one a thread, made when first asked
// for. Level 0 needs none.
std::uint8_t* level_buffer(int level, std::uint32_t& size) {
    constexpr std::array<std::uint32_t, 4> sizes = {0, ISAL_DEF_LVL1_SMALL, ISAL_DEF_LVL2_LARGE, ISAL_DEF_LVL3_LARGE};
    thread_local std::array<std::vector<std::uint8_t>, 4> made;
    if (level < fastest_deflate || level > smallest_deflate) throw std::invalid_argument("no such deflate level");
    const auto l = static_cast<std::size_t>(level);
    size = sizes[l];
    if (made[l].size() < size) made[l].resize(size);
    return size ? made[l].data() : nullptr;
}

}  // namespace

void deflate_text(std::string_view text, std::vector<std::uint8_t>& out, int level) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        throw std::length_error("a page too large to compress");
    isal_zstream z;
    isal_deflate_stateless_init(&z);
    z.level = static_cast<std::uint32_t>(level);
    z.level_buf = level_buffer(level, z.level_buf_size);
    z.gzip_flag = IGZIP_ZLIB;
    z.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<std::uint32_t>(text.size());
    // At worst the text is stored as it is: five bytes of header for every
    // 65,535 bytes, around the zlib format's own six.
    out.resize(text.size() + 5 * (text.size() / 65535 + 1) + 64);
    z.next_out = out.data();
    z.avail_out = static_cast<std::uint32_t>(out.size());
    const int result = isal_deflate_stateless(&z);
    if (result != COMP_OK) throw std::runtime_error("deflating a page failed (" + std::to_string(result) + ")");
    out.resize(z.total_out);
}

}  // namespace tv::preview
