// The pages of a job that are printed: every one, unless the caller chose
// some (the CUPS filter's page-ranges and page-set). Pages are the print
// run's pages, counted as "Printing page N" counts them; a page not chosen
// is read and passed over as the pages before the start page are.
#pragma once

#include <utility>
#include <vector>

namespace tv {

struct PageSelection {
    std::vector<std::pair<int, int>> ranges;  // first and last page; empty: every page
    enum class Parity { all, odd, even } parity = Parity::all;
};

// True when page `page` (from 1) is one of the chosen pages.
bool page_selected(int page);

}  // namespace tv
