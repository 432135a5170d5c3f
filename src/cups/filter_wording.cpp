#include "cups/filter_wording.h"

#include <string>
#include <string_view>

#include "base/settings.h"
#include "base/text.h"
#include "printing/option_wording.h"
#include "printing/printing_state.h"

namespace tv::cups {

namespace {

// A paper as `lp -o media=` takes it: the width across the carriage, the
// length along the feed, the side not named kept as the job has it.
std::string custom_media(std::string_view width, std::string_view height) {
    return "media=Custom." + std::string(width) + "x" + std::string(height) + "in";
}

const OptionWording filter_wording = {
    [](std::string_view inches) { return "TorvelLeftMargin=" + std::string(inches); },
    [](std::string_view inches) { return custom_media(inches, trim_blanks(settings.paper_height)); },
    [](std::string_view inches) { return custom_media(trim_blanks(settings.paper_width), inches); },
    [](std::string_view name) { return "TorvelFont=" + std::string(name); },
    [] { return std::string("TorvelReading=UTF8"); },
};

}  // namespace

void use_filter_wording() { printing_state.option_wording = filter_wording; }

}  // namespace tv::cups
