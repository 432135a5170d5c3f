// Shared pieces of the fuzz targets: a quiet start (the headless twin, so
// no target touches the terminal), a fresh settings record per input, and
// a failure that libFuzzer records as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/settings.h"
#include "platform/headless.h"
#include "startup/command_line.h"
#include "startup/startup_state.h"

namespace fuzz {

// Installs the headless twin once per process.
inline void quiet_start() {
    static const bool started = (tv::use_headless(), true);
    (void)started;
}

// The settings as the start-up sequence leaves them before the profile.
inline void fresh_settings() {
    tv::settings = tv::Settings{};
    tv::startup_state.command_tail.clear();
    tv::apply_defaults();
}

// A broken expectation: reported and turned into a crash for libFuzzer.
[[noreturn]] inline void fail(std::string_view what) {
    std::fprintf(stderr, "fuzz expectation broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void expect(bool ok, std::string_view what) {
    if (!ok) fail(what);
}

// The fixed-width print-job settings keep the width of their defaults,
// whatever text was stored into them.
inline void expect_fixed_widths() {
    const tv::Settings& s = tv::settings;
    struct {
        const std::string* field;
        std::size_t width;
        const char* name;
    } fixed[] = {
        {&s.start_page, 2, "start page"},
        {&s.double_strike, 1, "double strike"},
        {&s.paper_width, 4, "paper width"},
        {&s.paper_height, 4, "paper height"},
        {&s.width_magnification, 1, "width magnification"},
        {&s.height_magnification, 1, "height magnification"},
        {&s.left_margin, 4, "left margin"},
        {&s.top_margin, 4, "top margin"},
        {&s.between_letters, 1, "between letters"},
        {&s.between_lines, 1, "between lines"},
        {&s.lines_per_page, 3, "lines per page"},
    };
    for (const auto& f : fixed)
        if (f.field->size() != f.width) fail(std::string(f.name) + " lost its width: \"" + *f.field + "\"");
}

}  // namespace fuzz
