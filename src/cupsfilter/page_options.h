// The standard page options of a CUPS job that the filter itself carries
// out, since CUPS leaves them to the filter of a text queue: page-ranges
// and page-set choose the print run's pages; outputorder=reverse cannot be
// done on paper that leaves the printer as one fanfold stack.
#pragma once

#include <string>
#include <string_view>

namespace tv::cups {

// True for the names of these options (page-ranges, page-set,
// outputorder, OutputOrder).
bool is_page_option(std::string_view name);

// Applies one of them to the page selection. Empty when applied; otherwise
// why it is not done, and every page is printed in order.
std::string apply_page_option(std::string_view name, std::string_view value);

}  // namespace tv::cups
