// The options of the CUPS filter torvel-cups: each a setting of the print
// run, named as the PPD and `lp -o` name it, with the command-line option
// of /GO that sets the same thing. A value is read whole and checked; one
// that is not accepted leaves the setting as it was (the caller warns).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv::cups {

struct FilterOption {
    const char* name;       // as in the PPD and `lp -o NAME=VALUE`
    const char* go_option;  // what /GO takes for the same setting
};

// The largest margins a job or a queue may set, in inches: the PPD's
// largest choices.
constexpr int max_left_margin = 5;
constexpr int max_top_margin = 3;

// Every option the filter reads, in the order they are applied; ends with
// a null name.
extern const FilterOption filter_options[];

// Applies one of the filter's options to `settings`. Empty when applied;
// otherwise why the value is refused ("must be a whole number from 1 to
// 5"). A value may come as the PPD's custom form "Custom.VALUE".
std::string apply_filter_option(std::string_view name, std::string_view value);

// What the filter makes of an option of the job.
enum class OptionKind {
    filter,    // one of the filter's options (filter_options)
    paper,     // the paper size: media, PageSize, PageRegion
    standard,  // a job attribute the spooler passes to every filter
               // (job-uuid, number-up, ...): nothing to do
    unknown,   // neither: the user is warned and it is ignored
};
OptionKind option_kind(std::string_view name);

// A paper as the sheet leaves the printer: its width across the carriage
// and its length along the feed, in inches.
struct Paper {
    double width = 0;
    double height = 0;
};

// Sets the paper width and height from a paper. Empty when set; otherwise
// why it is refused (the print run draws on 3 to 15 inches across and 3
// to 20 along).
std::string apply_paper(const Paper& paper);

// A font name the filter accepts: letters, digits, "_" and "-", so a job
// can name a font but never a path.
bool is_font_name(std::string_view name);

}  // namespace tv::cups
