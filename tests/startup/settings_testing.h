// Test helpers for the settings record: a readable print-out for failed
// comparisons, and a record holding only the defaults.
#pragma once

#include <ostream>

#include "base/settings.h"

namespace tv {

// Google Test calls this overload to print a Settings value in a failed comparison. Each string is
// shown quoted after a short tag, the flags as numbers and the six colours in hex.
inline void PrintTo(const Settings& s, std::ostream* os) {
    auto q = [&](const char* name, const std::string& v) { *os << name << "='" << v << "' "; };
    q("font", s.default_font);
    q("sp", s.start_page);
    q("ds", s.double_strike);
    q("pw", s.paper_width);
    q("ph", s.paper_height);
    q("wm", s.width_magnification);
    q("hm", s.height_magnification);
    q("lm", s.left_margin);
    q("tm", s.top_margin);
    q("bltr", s.between_letters);
    q("blin", s.between_lines);
    q("lpp", s.lines_per_page);
    *os << "mono=" << s.mono << " slow=" << s.slow << " snow=" << s.snow << " sound=" << s.sound
        << " ega_mono=" << s.ega_mono << ' ';
    q("mono_choice", s.mono_choice);
    q("display_choice", s.display_choice);
    q("snow_choice", s.snow_choice);
    q("sound_choice", s.sound_choice);
    q("pins_choice", s.pins_choice);
    q("drive", s.data_drive);
    q("dir", s.data_directory);
    q("init", s.printer_init);
    q("term", s.printer_term);
    *os << std::hex << "colours=" << int(s.colours.background) << ',' << int(s.colours.menu) << ',' << int(s.colours.message)
        << ',' << int(s.colours.cursor) << ',' << int(s.colours.heading) << ',' << int(s.colours.shadow) << std::dec << ' ';
    q("file", s.print_file);
    *os << "strip=" << s.strip_high_bit << " go=" << s.go_mode << " encoding=" << static_cast<int>(s.text_encoding)
        << " tabs=" << s.tab_distance << " pins=" << (s.printer_kind == Settings::PrinterKind::twenty_four_pin ? 24 : 9);
}

// Resets the shared record to its built-in values and then applies the job defaults. The tests
// here ignore the returned copy and read the global settings directly.
inline Settings default_settings() {
    settings = Settings{};
    apply_defaults();
    return settings;
}

}  // namespace tv
