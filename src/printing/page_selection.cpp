/*
 * Decides whether a page is printed: the parity choice is checked first, then the ranges, and no
 * ranges at all accept every page of the right parity.
 */
#include "printing/page_selection.h"
#include "printing/printing_state.h"

#include <algorithm>

namespace tv {

bool page_selected(int page) {
    const PageSelection& s = printing_state.page_selection;
    if (s.parity == PageSelection::Parity::odd && page % 2 == 0) return false;
    if (s.parity == PageSelection::Parity::even && page % 2 != 0) return false;
    // Both ends of a range count: with (3, 5) and odd parity, pages 3 and 5 print and page 4 does
    // not.
    return s.ranges.empty() || std::any_of(s.ranges.begin(), s.ranges.end(),
                                           [page](const auto& r) { return page >= r.first && page <= r.second; });
}

}  // namespace tv
