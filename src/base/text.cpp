#include "base/text.h"

namespace tv {

std::string trim_blanks(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const auto e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

std::string upper_case(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

void store_fixed(std::string& field, std::string_view value) {
    const std::size_t width = field.size();
    if (value.size() >= width) {
        field.assign(value.substr(0, width));
    } else {
        field.assign(width - value.size(), ' ');
        field.append(value);
    }
}

}  // namespace tv
