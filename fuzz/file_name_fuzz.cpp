// File names as the screen shows them: arbitrary bytes, as a folder may
// hold them (UTF-8 or not), drawn in code page 437.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/directory.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (name.find('\0') != std::string_view::npos) return 0;  // no file name holds one
    const std::string shown = tv::screen_name(name);
    const std::string own_case = tv::screen_text(name);
    fuzz::expect(shown.size() <= name.size(), "a name shown in more cells than it has bytes");
    fuzz::expect(shown.size() == own_case.size(), "capitals changed the number of cells");
    fuzz::expect(shown.find('\0') == std::string::npos, "a cell of code 0");
    // What the screen shows is what a typed name is compared in.
    fuzz::expect(tv::screen_capitals(shown) == shown, "a shown name is not in its capitals");
    fuzz::expect(tv::screen_capitals(own_case) == shown, "the capitals of a typed name differ from the list's");
    return 0;
}
