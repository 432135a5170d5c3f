#include "printing/page_selection.h"

#include <algorithm>

namespace tv {

PageSelection page_selection;

bool page_selected(int page) {
    const PageSelection& s = page_selection;
    if (s.parity == PageSelection::Parity::odd && page % 2 == 0) return false;
    if (s.parity == PageSelection::Parity::even && page % 2 != 0) return false;
    return s.ranges.empty() || std::any_of(s.ranges.begin(), s.ranges.end(),
                                           [page](const auto& r) { return page >= r.first && page <= r.second; });
}

}  // namespace tv
