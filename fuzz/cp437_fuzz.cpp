// The mapping of UTF-8 text to code page 437 letters, over arbitrary bytes:
// valid and broken sequences, decomposed accents, zero-width characters.
// Each character gives at most one letter and each stray byte itself, so
// the letters never outnumber the bytes; ASCII comes back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "charset/cp437.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string letters = tv::utf8_to_cp437(text);
    fuzz::expect(letters.size() <= text.size(), "more letters than bytes");
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) fuzz::expect(letters == text, "ASCII changed");
    return 0;
}
