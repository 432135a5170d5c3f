// A CUPS job turned into the settings of a print run: the print run's own
// defaults, then the PPD's defaults (what the administrator chose for the
// queue), then the job's options, and the paper from the standard media
// options. Options and the PPD are read by libcups.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cupsfilter/filter_options.h"

typedef struct ppd_file_s ppd_file_t;

namespace tv::cups {

struct JobSetup {
    std::vector<std::string> warnings;  // options ignored, and why
    std::string error;                  // not empty: the job cannot print
    std::string queue_font;             // the font before the job's options: the PPD's default
};

// Sets `settings` for a job from its options text (the fifth argument of
// a filter, "name=value name2='a b' ...") and the PPD at `ppd_path` (none
// when empty). Nothing of the current folder is read: no profile.
JobSetup set_up_job(std::string_view options_text, const std::string& ppd_path);

// The size of a paper named as CUPS names it: a PPD size (Letter, A4,
// FanFoldUS, Custom.8x12in), a PWG name (na_letter_8.5x11in) or a legacy
// one. With a PPD its sizes decide first, as they say how the sheet is
// fed; nothing when the name is no paper.
std::optional<Paper> paper_named(std::string_view name, ppd_file_t* ppd);

// The folders a font is looked for in (never the current folder), and the
// font file found there; empty when it is in none of them.
std::vector<std::string> filter_font_folders();
std::string find_filter_font(std::string_view name);

}  // namespace tv::cups
