// Banner pages (job-sheets): CUPS hands the filter a banner file, a few
// lines that name the job's attributes to show ("Show job-id job-name
// ..."), with a header, a footer and notices in the older format. The
// filter prints it as a page of text: a line for each attribute it knows,
// "Job name: Monthly report", between the header and the footer.
#pragma once

#include <string>
#include <string_view>

#include "cupsfilter/filter_args.h"

namespace tv::cups {

// True when the spooler says the job is a banner file (CONTENT_TYPE).
bool is_banner_job();

// The text of the banner page for a banner file's contents, the job's
// arguments and its options text; `printer` is the queue's name.
std::string banner_text(std::string_view banner, const FilterArgs& args, const std::string& printer);

}  // namespace tv::cups
