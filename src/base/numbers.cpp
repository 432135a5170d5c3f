/*
 * Three conversions for the numeric settings: a lenient reader of a leading decimal, rounding half
 * to even with saturation, and a shortest text built from six decimals.
 */
#include "base/numbers.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace tv {

double numeric_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') sign = -1;
        ++i;
    }
    double value = 0;
    bool point = false;
    double scale = 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // " 8 .5" reads as 8.5, and "1 2" reads as 12.
        if (c == ' ') continue;  // blanks inside a number are ignored
        // A second point ends the number, so "1.2.3" reads as 1.2.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else {
            // Any other character ends the number: "12ab" reads as 12, and "abc" as 0.
            break;
        }
    }
    return sign * value;
}

long round_even(double value) {
    // Under this mode, 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);  // default mode: half to even
    // Converting a value outside long's range is undefined; saturate.
    if (std::isnan(r)) return 0;
    if (r >= 9.2e18) return LONG_MAX;
    if (r <= -9.2e18) return LONG_MIN;
    return static_cast<long>(r);
}

std::string shortest_decimal(double value) {
    char buf[400];  // room for any finite double in %f form
    // Six decimals only, so 1e-7 prints "0.000000" and trims to "0".
    std::snprintf(buf, sizeof buf, "%.6f", value);
    std::string text = buf;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative value prints "-0.000000", which trims to "-0".
    if (text == "-0") text = "0";
    // "0.5" becomes ".5", and "-0.25" becomes "-.25".
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    return text;
}

}  // namespace tv
