/*
 * Lays texts into fixed-width fields and strips the blanks at their end. A left-justified text is
 * cut and padded directly, and a right-justified one is stored into a field filled with blanks.
 */
#include "ui/field_text.h"

#include <algorithm>

#include "base/text.h"

namespace tv {

std::string left_justified(std::string_view text, int width) {
    std::string out(text.substr(0, std::min(text.size(), static_cast<std::size_t>(width))));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

std::string right_justified(std::string_view text, int width) {
    std::string out(static_cast<std::size_t>(width), ' ');
    store_fixed(out, text);
    return out;
}

std::string field_text(const std::string& setting, int width) {
    // A setting that already has the field's width is kept as it is, blanks included. "AB" in
    // width 3 becomes " AB".
    if (static_cast<int>(setting.size()) == width) return setting;
    return right_justified(setting, width);
}

std::string trimmed_end(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    // An empty or all-blank text gives the empty string.
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

}  // namespace tv
