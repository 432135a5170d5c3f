/*
 * Defines the command line's own wording for the settings a closing line names.
 */
#include "printing/option_wording.h"

namespace tv {

// The entries follow OptionWording's field order; left_margin("0.3") gives "/LM=0.3" and font("X")
// gives "the font X".
const OptionWording command_line_wording = {
    [](std::string_view inches) { return "/LM=" + std::string(inches); },
    [](std::string_view inches) { return "/PW=" + std::string(inches); },
    [](std::string_view inches) { return "/PH=" + std::string(inches); },
    [](std::string_view name) { return "the font " + std::string(name); },
    [] { return std::string("/UTF8"); },
};

}  // namespace tv
