// The gzip layer of the font sources: arbitrary bytes unpack within the
// limit or end in an ImportError, and what they unpack to reads as a font
// of any of the formats or ends in an ImportError, never in another
// failure.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fontimport/source_font.h"
#include "source_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    try {
        const std::vector<unsigned char> plain = tvfont::unpacked(bytes);
        fuzz::expect(plain.size() <= tvfont::max_source_bytes, "unpacked past the limit");
        fuzz::expect_usable(tvfont::font_from_bytes(plain));
    } catch (const tvfont::ImportError&) {}
    return 0;
}
