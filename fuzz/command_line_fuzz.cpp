// The command tail and the option scan over arbitrary arguments: the input
// split at NUL bytes into the words the shell would pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/settings.h"
#include "fuzz_support.h"
#include "startup/command_line.h"
#include "startup/command_tail.h"
#include "startup/startup_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    fuzz::fresh_settings();

    std::vector<std::string> words{"torvel"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (size > 0) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    tv::startup_state.command_tail = tv::build_command_tail(static_cast<int>(words.size()), argv.data());
    const std::string& tail = tv::startup_state.command_tail;
    fuzz::expect(tail.empty() || tail.front() != ' ', "the tail begins with a blank");
    for (const char c : tail) fuzz::expect(!(c >= 'a' && c <= 'z'), "the tail holds a small letter");

    tv::refused_options();  // never fails, whatever the options
    tv::apply_command_line_options();
    tv::parse_print_file_and_font();

    fuzz::expect_fixed_widths();
    const tv::Settings& s = tv::settings;
    for (const char* option : {"/HM", "/WM"}) {
        if (tail.find(option) == std::string::npos) continue;
        const std::string& m = option[1] == 'H' ? s.height_magnification : s.width_magnification;
        fuzz::expect(m >= "1" && m <= "5", "a magnification outside 1..5");
    }
    // /VIEW runs without the menus as /GO does, showing the sheets instead.
    fuzz::expect(s.go_mode == (tail.find("/GO") != std::string::npos || tail.find("/VIEW") != std::string::npos),
                 "go mode does not follow /GO and /VIEW");
    fuzz::expect(s.print_file.find('/') == std::string::npos, "the print file holds an option");
    fuzz::expect(s.print_file.find(' ') == std::string::npos, "the print file holds a blank");
    return 0;
}
