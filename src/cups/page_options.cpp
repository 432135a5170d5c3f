/*
 * Reads the job's page options into the print run's page selection. page-ranges fills the list of
 * ranges, page-set sets the parity, and outputorder is only checked. Each call returns an empty
 * string on success, or a phrase giving the reason for refusal, which the caller words into a
 * warning. Option names and values are compared without regard to case.
 */
#include "cups/page_options.h"

#include <charconv>
#include <limits>
#include <vector>
#include <strings.h>

#include "printing/page_selection.h"
#include "printing/printing_state.h"

namespace tv::cups {

namespace {

bool same(std::string_view a, std::string_view b) {
    // The lengths are compared first, so "Odd" matches "odd" but "oddx" does not.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A page number from 1 up; 0 when the text is none.
int page_number(std::string_view text) {
    int n = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Empty text, text after the digits, overflow or a value below 1 all give 0: "3x", "0" and
    // "-2" all fail.
    if (text.empty() || err != std::errc{} || end != text.data() + text.size() || n < 1) return 0;
    return n;
}

// "1-3,5,8-": ranges of pages, each N, N-M, N- or -M.
bool read_ranges(std::string_view list, std::vector<std::pair<int, int>>& ranges) {
    ranges.clear();
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const std::size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string_view::npos) {
            first = last = page_number(item);
        } else {
            const std::string_view from = item.substr(0, dash);
            const std::string_view to = item.substr(dash + 1);
            first = from.empty() ? 1 : page_number(from);
            // "8-" gives 8 to INT_MAX, "-3" gives 1 to 3, and a bare "-" gives a last page of 0,
            // so it fails.
            last = to.empty() ? (from.empty() ? 0 : std::numeric_limits<int>::max()) : page_number(to);
        }
        // This also refuses an empty item ("1,,3"), an empty list, and a reversed range such as
        // "5-3".
        if (first == 0 || last == 0 || last < first) return false;
        ranges.emplace_back(first, last);
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

bool is_page_option(std::string_view name) {
    return same(name, "page-ranges") || same(name, "page-set") || same(name, "outputorder");
}

std::string apply_page_option(std::string_view name, std::string_view value) {
    PageSelection& s = printing_state.page_selection;
    if (same(name, "page-ranges")) {
        if (read_ranges(value, s.ranges)) return {};
        // A bad list leaves no ranges at all, not the ones read before the bad item.
        s.ranges.clear();
        return "must be pages and ranges of pages from 1 up, such as 1-3,5,8-";
    }
    if (same(name, "page-set")) {
        if (same(value, "all")) s.parity = PageSelection::Parity::all;
        else if (same(value, "odd")) s.parity = PageSelection::Parity::odd;
        else if (same(value, "even")) s.parity = PageSelection::Parity::even;
        else return "must be all, odd or even";
        return {};
    }
    if (same(name, "outputorder")) {
        if (same(value, "normal")) return {};
        // Only normal is accepted: reverse is refused with its own reason.
        if (same(value, "reverse"))
            return "cannot be done, as the sheets leave the printer as one fanfold stack, the first page first";
        return "must be normal or reverse";
    }
    return "is not a page option";
}

}  // namespace tv::cups
