// How the closing line names the settings that would change a job (a
// left margin, a paper, a font, the reading as UTF-8): as the command line
// writes them ("/LM=0.3") unless the program that prints sets words of its
// own (the CUPS filter names its queue's options, "TorvelLeftMargin=0.3").
#pragma once

#include <string>
#include <string_view>

namespace tv {

struct OptionWording {
    // Each takes the value as the closing line would write it: inches as
    // the command line accepts them ("0.3", "12."), a font's name.
    std::string (*left_margin)(std::string_view inches);
    std::string (*paper_width)(std::string_view inches);
    std::string (*paper_height)(std::string_view inches);
    std::string (*font)(std::string_view name);
    std::string (*utf8_reading)();
};

// The command line's words, which the closing line uses unless the program
// that prints sets its own (printing_state.h).
extern const OptionWording command_line_wording;

}  // namespace tv
