#include "printing/sheet_overrun.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/settings.h"
#include "base/text.h"
#include "printing/font_file.h"
#include "printing/option_wording.h"
#include "printing/page_composition.h"
#include "printing/printing_state.h"

namespace tv {

namespace {

// The font suggested for lines too long for the sheet.
constexpr const char* narrow_font = "NARROW";
constexpr double units_per_inch = 216;
// The paper sizes the command line accepts (/PH, /PW), inches.
constexpr double shortest_paper = 3;
constexpr double longest_paper = 20;
constexpr double shortest_paper_width = 3;
constexpr double widest_paper = 15;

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

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

void reset_sheet_overrun() { printing_state.sheet_overrun = SheetOverrun{}; }

int position_feed() {
    int feed = 0;
    for (int p = 1; p <= printing_state.job.passes; ++p) feed += pass_feed(p);
    return feed;
}

void note_sheet_overruns(const std::vector<std::string>& lines, int filled) {
    printing_state.sheet_overrun.pages = true;
    const long feed = position_feed();
    const int count = std::min(filled, static_cast<int>(lines.size()));
    for (int s = 0; s < count; ++s) {
        const std::string& line = lines[static_cast<std::size_t>(s)];
        const std::size_t last = line.find_last_not_of(' ');
        if (last == std::string::npos) continue;
        if (printing_state.job.left_margin + static_cast<long>(line.find_first_not_of(' ')) * feed < 0)
            ++printing_state.sheet_overrun.early;
        if (printing_state.job.paper_height <= 0) continue;
        const long length = static_cast<long>(last) + 1;
        if (printing_state.job.left_margin + length * feed <= printing_state.job.paper_height) continue;
        ++printing_state.sheet_overrun.lines;
        printing_state.sheet_overrun.longest = std::max(printing_state.sheet_overrun.longest, static_cast<int>(length));
    }
}

namespace {

// Lines that began before the top of the sheet.
std::string early_advice() {
    const int n = printing_state.sheet_overrun.early;
    if (n == 0) return {};
    return plural(n, "line", "lines") + (n == 1 ? " begins " : " begin ") +
           shortest_decimal(-printing_state.job.left_margin / units_per_inch) +
           " inches before the top of the sheet and crosses the perforation (the left margin is below "
           "0); to fit: " +
           printing_state.option_wording.left_margin("0") + ".";
}

// A paper too narrow for one line: every page then holds one line, which
// runs past the side of the sheet.
std::string width_advice() {
    const long pitch = static_cast<long>(printing_state.job.letter_height) + printing_state.job.line_spacing;
    if (!printing_state.sheet_overrun.pages || printing_state.job.paper_width - printing_state.job.top_margin >= pitch)
        return {};
    std::string out = "Not even one line fits across the " + shortest_decimal(printing_state.job.paper_width / 120.0) +
                      "-inch paper (a line takes " + shortest_decimal(std::ceil(pitch / 1.2 - 1e-6) / 100) +
                      " inches): each sheet holds one line, running past its side";
    const double needed = std::max(shortest_paper_width, (pitch + printing_state.job.top_margin) / 120.0);
    if (needed <= widest_paper)
        return out + "; to fit: " + printing_state.option_wording.paper_width(option_inches(needed, true)) + ".";
    return out + ".";
}

// The lines that ran past the end of the sheet.
std::string end_advice() {
    const SheetOverrun& o = printing_state.sheet_overrun;
    if (o.lines == 0) return {};
    const long text = static_cast<long>(o.longest) * position_feed();
    const double needed = (printing_state.job.left_margin + text) / units_per_inch;
    std::string out = plural(o.lines, "line", "lines") + (o.lines == 1 ? " runs" : " run") +
                      " past the end of the sheet (the longest, " + plural(o.longest, "character", "characters") +
                      ", ends " + shortest_decimal(std::ceil(needed * 100 - 1e-6) / 100) + " inches down the " +
                      shortest_decimal(std::round(printing_state.job.paper_height / units_per_inch * 100) / 100) +
                      "-inch sheet)";
    std::vector<std::string> fixes;
    if (text <= printing_state.job.paper_height)
        fixes.push_back(printing_state.option_wording.left_margin(
            option_inches((printing_state.job.paper_height - text) / units_per_inch, false)));
    // The command line takes no paper shorter than 3 inches.
    if (needed <= longest_paper)
        fixes.push_back(
            printing_state.option_wording.paper_height(option_inches(std::max(needed, shortest_paper), true)));
    if (upper_case(trim_blanks(settings.default_font)) != narrow_font) {
        const auto narrow = read_font_dimensions(narrow_font);
        if (narrow && dims_usable(*narrow)) {
            const long width = static_cast<long>(printing_state.job.mag_width) * letter_cells(*narrow);
            const long feed = std::max(3 * width + printing_state.job.letter_spacing - 1, 21 * (width / 7));
            if (printing_state.job.left_margin + o.longest * feed <= printing_state.job.paper_height)
                fixes.push_back(printing_state.option_wording.font(narrow_font));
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

}  // namespace

std::string sheet_overrun_advice() {
    std::string out;
    for (const std::string& part : {early_advice(), width_advice(), end_advice()}) {
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

}  // namespace tv
