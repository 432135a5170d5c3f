// A CUPS job's options text, as the spooler hands it to torvel-cups: the
// settings it gives keep their widths and the ranges the filter promises,
// and every paper name it may hold is looked up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "base/settings.h"
#include "cupsfilter/filter_job.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tv::cups::JobSetup setup = tv::cups::set_up_job(text, "");
    fuzz::expect_fixed_widths();
    const tv::Settings& s = tv::settings;
    const double width = tv::numeric_value(s.paper_width);
    const double height = tv::numeric_value(s.paper_height);
    fuzz::expect(width >= 3 && width <= 15, "paper width out of range: " + s.paper_width);
    fuzz::expect(height >= 3 && height <= 20, "paper height out of range: " + s.paper_height);
    for (const std::string* mag : {&s.width_magnification, &s.height_magnification})
        fuzz::expect(*mag >= "1" && *mag <= "5", "magnification out of range: " + *mag);
    fuzz::expect(tv::cups::is_font_name(s.default_font), "a font name that is not one: " + s.default_font);
    for (const char c : s.printer_init + s.printer_term)
        fuzz::expect(static_cast<unsigned char>(c) >= 32, "a control character in a printer string");
    for (const std::string& w : setup.warnings) fuzz::expect(!w.empty(), "an empty warning");
    (void)tv::cups::paper_named(text, nullptr);
    return 0;
}
