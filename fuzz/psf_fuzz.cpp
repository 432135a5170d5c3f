// The PSF reader: arbitrary bytes read as a PSF font end in a font or in
// an ImportError, never in another failure, and what is read completes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fontimport/source_font.h"
#include "source_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    try {
        tvfont::SourceFont font = tvfont::read_psf(bytes);
        tvfont::complete_metrics(font);
        fuzz::expect_usable(font);
    } catch (const tvfont::ImportError&) {}
    return 0;
}
