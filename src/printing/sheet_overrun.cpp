#include "printing/sheet_overrun.h"

#include <algorithm>
#include <cmath>

#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "startup/settings.h"

namespace tv {

SheetOverrun sheet_overrun;

namespace {

// The font suggested for lines too long for the sheet.
constexpr const char* narrow_font = "NARROW";
constexpr double units_per_inch = 216;
constexpr double longest_paper = 20;

// Inches as an option's value takes them (three characters at most),
// rounded up or down to what that can say: hundredths below 1 inch,
// tenths below 10, whole inches above.
std::string option_inches(double inches, bool up) {
    const double step = inches < 1 ? 0.01 : inches < 10 ? 0.1 : 1;
    const double scaled = inches / step;
    // A hair of tolerance so that an exact value is not moved a step.
    const double whole = up ? std::ceil(scaled - 1e-6) : std::floor(scaled + 1e-6);
    return shortest_decimal(whole * step);
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void reset_sheet_overrun() { sheet_overrun = SheetOverrun{}; }

int position_feed() {
    int feed = 0;
    for (int p = 1; p <= job.passes; ++p) feed += pass_feed(p);
    return feed;
}

void note_sheet_overruns(const std::vector<std::string>& lines, int filled) {
    if (job.paper_height <= 0) return;
    const long feed = position_feed();
    const int count = std::min(filled, static_cast<int>(lines.size()));
    for (int s = 0; s < count; ++s) {
        const std::string& line = lines[static_cast<std::size_t>(s)];
        const std::size_t last = line.find_last_not_of(' ');
        if (last == std::string::npos) continue;
        const long length = static_cast<long>(last) + 1;
        if (job.left_margin + length * feed <= job.paper_height) continue;
        ++sheet_overrun.lines;
        sheet_overrun.longest = std::max(sheet_overrun.longest, static_cast<int>(length));
    }
}

std::string sheet_overrun_advice() {
    const SheetOverrun& o = sheet_overrun;
    if (o.lines == 0) return {};
    const long text = static_cast<long>(o.longest) * position_feed();
    const double needed = (job.left_margin + text) / units_per_inch;
    std::string out = plural(o.lines, "line", "lines") + (o.lines == 1 ? " runs" : " run") +
                      " past the end of the sheet (the longest, " +
                      plural(o.longest, "character", "characters") + ", ends " +
                      shortest_decimal(std::ceil(needed * 100 - 1e-6) / 100) + " inches down the " +
                      shortest_decimal(job.paper_height / units_per_inch) + "-inch sheet)";
    std::vector<std::string> fixes;
    if (text <= job.paper_height)
        fixes.push_back("/LM=" + option_inches((job.paper_height - text) / units_per_inch, false));
    if (needed <= longest_paper) fixes.push_back("/PH=" + option_inches(needed, true));
    if (upper_case(trim_blanks(settings.default_font)) != narrow_font) {
        const auto narrow = read_font_dimensions(narrow_font);
        if (narrow && dims_usable(*narrow)) {
            const long width = static_cast<long>(job.mag_width) * letter_cells(*narrow);
            const long feed = std::max(3 * width + job.letter_spacing - 1, 21 * (width / 7));
            if (job.left_margin + o.longest * feed <= job.paper_height)
                fixes.push_back(std::string("the font ") + narrow_font);
        }
    }
    if (fixes.empty()) return out + ".";
    out += "; to fit: ";
    for (std::size_t k = 0; k < fixes.size(); ++k) {
        if (k > 0) out += k + 1 == fixes.size() ? " or " : ", ";
        out += fixes[k];
    }
    return out + ".";
}

}  // namespace tv
