// The printer-code notation: whole printer strings and single names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "printing/printer_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string bytes = tv::convert_notation(text);
    fuzz::expect(bytes.size() <= text.size(), "the notation grew longer than its text");
    if (const auto code = tv::notation_code(std::string(text)))
        fuzz::expect(*code >= 0 && *code <= 511, "a code outside 0..511");
    return 0;
}
