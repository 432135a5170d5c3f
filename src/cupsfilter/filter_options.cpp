#include "cupsfilter/filter_options.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "base/numbers.h"
#include "base/settings.h"
#include "base/text.h"
#include "printing/printer_codes.h"

namespace tv::cups {

const FilterOption filter_options[] = {
    {"TorvelFont", "FONT (the second word)"},
    {"TorvelWidthMag", "/WM=n"},
    {"TorvelHeightMag", "/HM=n"},
    {"TorvelDoubleStrike", "/DS"},
    {"TorvelLinesPerPage", "/LPP=n"},
    {"TorvelBetweenLetters", "/BLTR=n"},
    {"TorvelBetweenLines", "/BLIN=n"},
    {"TorvelLeftMargin", "/LM=n"},
    {"TorvelTopMargin", "/TM=n"},
    {"TorvelStartPage", "/SP=n"},
    {"TorvelReading", "/UTF8 or /CP437"},
    {"TorvelTabs", "/TABS=n"},
    {"TorvelSevenBit", "/WS"},
    {"TorvelPins", "/PINS=9 or /PINS=24"},
    {"TorvelInit", "PRINTER INIT in TORVEL.PRO"},
    {"TorvelTerm", "PRINTER TERM in TORVEL.PRO"},
    {nullptr, nullptr},
};

namespace {

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The whole value as a number; nothing when anything else is in it.
std::optional<double> whole_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || err != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string range_text(int low, int high, bool whole) {
    return std::string("must be ") + (whole ? "a whole number" : "a number") + " from " + std::to_string(low) + " to " +
           std::to_string(high);
}

// A number from `low` to `high` (whole when `whole`), stored as the command
// line stores it: shortest decimal, right-justified in the setting's width.
std::string apply_number(std::string& field, std::string_view value, int low, int high, bool whole) {
    const auto v = whole_number(value);
    if (!v || *v < low || *v > high || (whole && *v != std::floor(*v))) return range_text(low, high, whole);
    store_fixed(field, shortest_decimal(*v));
    return {};
}

std::string apply_boolean(std::string& field, std::string_view value) {
    for (const char* yes : {"", "true", "yes", "on", "1"})
        if (same_name(value, yes)) {
            field = 'Y';  // a char: GCC 12 warns falsely (-Wrestrict) on the text "Y"
            return {};
        }
    for (const char* no : {"false", "no", "off", "0"})
        if (same_name(value, no)) {
            field = 'N';
            return {};
        }
    return "must be True or False";
}

// Printer strings in the notation of the setup screen (<ESC>@, <27>, ...);
// "None" is the PPD's choice for no string.
std::string apply_notation(std::string& field, std::string_view value) {
    if (same_name(value, "None")) value = {};
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 32)
            return "must be written in the printer-code notation, <ESC> and the like";
        // A letter beyond ASCII would go as the bytes of its UTF-8.
        if (static_cast<unsigned char>(c) >= 128)
            return "must be ASCII: a byte from 128 to 255 is written <128> to <255>";
    }
    if (value.size() > 255) return "is longer than 255 characters";
    if (std::string fault = notation_fault(value); !fault.empty()) return fault;
    field = std::string(value);
    return {};
}

}  // namespace

bool is_font_name(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

std::string apply_filter_option(std::string_view name, std::string_view value) {
    if (value.starts_with("Custom.")) value.remove_prefix(7);
    Settings& s = settings;
    if (same_name(name, "TorvelFont")) {
        if (!is_font_name(value)) return "must name a font: letters, digits, _ and -";
        s.default_font = upper_case(value);
        return {};
    }
    if (same_name(name, "TorvelWidthMag")) return apply_number(s.width_magnification, value, 1, 5, true);
    if (same_name(name, "TorvelHeightMag")) return apply_number(s.height_magnification, value, 1, 5, true);
    if (same_name(name, "TorvelDoubleStrike")) return apply_boolean(s.double_strike, value);
    // The page buffer holds 120 lines; the print run lowers the count to
    // what fits the paper, as /GO does.
    if (same_name(name, "TorvelLinesPerPage")) return apply_number(s.lines_per_page, value, 1, 120, true);
    if (same_name(name, "TorvelBetweenLetters")) return apply_number(s.between_letters, value, 0, 9, true);
    if (same_name(name, "TorvelBetweenLines")) return apply_number(s.between_lines, value, 0, 9, true);
    // Margins up to the PPD's largest choices: a job cannot feed sheets of
    // paper blank before each page (the left margin runs along the feed),
    // nor push the lines off the paper's width.
    if (same_name(name, "TorvelLeftMargin")) return apply_number(s.left_margin, value, 0, max_left_margin, false);
    if (same_name(name, "TorvelTopMargin")) return apply_number(s.top_margin, value, 0, max_top_margin, false);
    if (same_name(name, "TorvelStartPage")) return apply_number(s.start_page, value, 1, 99, true);
    if (same_name(name, "TorvelReading")) {
        using Encoding = Settings::TextEncoding;
        const struct {
            const char* name;
            Encoding encoding;
        } readings[] = {{"Auto", Encoding::automatic}, {"UTF8", Encoding::utf8}, {"CP437", Encoding::cp437}};
        for (const auto& r : readings)
            if (same_name(value, r.name)) {
                s.text_encoding = r.encoding;
                return {};
            }
        return "must be Auto, UTF8 or CP437";
    }
    if (same_name(name, "TorvelTabs")) {
        std::string tabs(2, ' ');
        if (std::string why = apply_number(tabs, value, 0, max_tab_distance, true); !why.empty()) return why;
        s.tab_distance = static_cast<int>(numeric_value(tabs));
        return {};
    }
    if (same_name(name, "TorvelSevenBit")) {
        std::string held(1, s.strip_high_bit ? 'Y' : 'N');
        if (std::string why = apply_boolean(held, value); !why.empty()) return why;
        s.strip_high_bit = held == "Y";
        return {};
    }
    if (same_name(name, "TorvelPins")) {
        const auto kind = printer_kind_named(value);
        if (!kind) return "must be 9 or 24";
        s.printer_kind = *kind;
        return {};
    }
    if (same_name(name, "TorvelInit")) return apply_notation(s.printer_init, value);
    if (same_name(name, "TorvelTerm")) return apply_notation(s.printer_term, value);
    return "is not an option of this filter";
}

OptionKind option_kind(std::string_view name) {
    for (const FilterOption* o = filter_options; o->name; ++o)
        if (same_name(name, o->name)) return OptionKind::filter;
    for (const char* paper : {"media", "PageSize", "PageRegion"})
        if (same_name(name, paper)) return OptionKind::paper;
    // What the spooler and the print dialogs pass with every job, for the
    // filters that use them; this one prints text as it is set up.
    for (const char* prefix :
         {"job-", "date-time-", "time-at-", "document-", "print-", "output-", "page-", "media-", "orientation-",
          "number-", "multiple-document-", "finishings", "printer-", "com.apple.", "ipp-", "cups"})
        if (name.size() >= std::string_view(prefix).size() &&
            same_name(name.substr(0, std::string_view(prefix).size()), prefix))
            return OptionKind::standard;
    for (const char* attribute : {"copies", "collate", "sides", "Collate", "Duplex", "noCollate", "fit-to-page",
                                  "number-up", "scaling", "Resolution", "ColorModel", "InputSlot", "MediaType",
                                  "document-format", "raw", "PageSetup", "landscape", "natural-scaling"})
        if (same_name(name, attribute)) return OptionKind::standard;
    return OptionKind::unknown;
}

std::string apply_paper(const Paper& paper) {
    // Whole thousandths of an inch, so 595 points read as 8.264 and a
    // size given in millimetres keeps no tail of binary fractions; the
    // setting then keeps what its four characters hold.
    const double w = std::round(paper.width * 1000) / 1000;
    const double h = std::round(paper.height * 1000) / 1000;
    if (!(w >= 3 && w <= 15 && h >= 3 && h <= 20))
        return "the paper must be 3 to 15 inches across and 3 to 20 inches long";
    store_fixed(settings.paper_width, shortest_decimal(w));
    store_fixed(settings.paper_height, shortest_decimal(h));
    return {};
}

}  // namespace tv::cups
