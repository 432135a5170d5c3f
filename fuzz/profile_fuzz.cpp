// The profile reader over arbitrary profile content.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/program_error.h"
#include "base/settings.h"
#include "fuzz_support.h"
#include "startup/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    fuzz::fresh_settings();
    try {
        tv::read_profile_content(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const tv::ProgramError& e) {
        // Only an over-long line may stop the reading.
        fuzz::expect(e.code == 14, "profile reading failed with an unexpected code");
    }
    fuzz::expect_fixed_widths();
    const tv::Settings& s = tv::settings;
    fuzz::expect(s.double_strike == "Y" || s.double_strike == "N", "double strike is neither Y nor N");
    return 0;
}
