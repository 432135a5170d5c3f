/*
 * Builds the text of a banner page from a banner file. banner_text reads the file a line at a
 * time, takes each line's first word as its keyword, and gathers the Header, Footer and Notice
 * lines and the attribute names of Show lines. value_of finds each shown name's value in the
 * queue's name, the environment, the filter's arguments or the job's options parsed by libcups,
 * and label_of gives the words it is shown with; time attributes go through local_time. The
 * Options holder owns the parsed option list for one banner_text call and frees it when that call
 * returns.
 */
#include "cupsfilter/banner_page.h"

#include <cups/cups.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace tv::cups {

namespace {

struct Attribute {
    const char* name;
    const char* label;
};
// The attributes a banner may show, and the words each is shown with.
const Attribute labels[] = {
    {"printer-name", "Printer"},
    {"printer-info", "Printer description"},
    {"printer-location", "Printer location"},
    {"job-id", "Job"},
    {"job-name", "Job name"},
    {"job-originating-user-name", "User"},
    {"job-originating-host-name", "From host"},
    {"job-billing", "Billing"},
    {"job-uuid", "Job UUID"},
    {"time-at-creation", "Queued at"},
    {"time-at-processing", "Printed at"},
};

// A linear search of the table; a name not in it is shown under its own name, so "job-priority"
// gives "job-priority: 50".
std::string label_of(std::string_view name) {
    for (const Attribute& a : labels)
        if (name == a.name) return a.label;
    return std::string(name);
}

// Seconds since 1970, as CUPS passes the job's times, in local time.
std::string local_time(std::string_view seconds) {
    long long t = 0;
    const auto [end, err] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), t);
    // Anything but a whole number, such as "", "12abc" or one too large for long long, is shown as
    // given, not as a time.
    if (seconds.empty() || err != std::errc{} || end != seconds.data() + seconds.size()) return std::string(seconds);
    const std::time_t when = static_cast<std::time_t>(t);
    std::tm local{};
    if (!::localtime_r(&when, &local)) return std::string(seconds);
    char text[64];
    // strftime gives 0 when the text does not fit the buffer; the raw seconds are shown then.
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? std::string(text) : std::string(seconds);
}

struct Options {
    int count = 0;
    cups_option_t* list = nullptr;
    // Frees the list cupsParseOptions filled in, once the holder leaves scope at the end of
    // banner_text.
    ~Options() { cupsFreeOptions(count, list); }
};

// The value of an attribute for this job; empty when the filter does not
// know it.
std::string value_of(std::string_view name, const FilterArgs& args, const std::string& printer,
                     const Options& options) {
    const auto env = [](const char* variable) {
        const char* v = std::getenv(variable);
        return std::string(v ? v : "");
    };
    // These six come from the queue's name, the environment and the filter's arguments, not from
    // the job's options.
    if (name == "printer-name") return printer;
    if (name == "printer-info") return env("PRINTER_INFO");
    if (name == "printer-location") return env("PRINTER_LOCATION");
    if (name == "job-id") return args.job;
    if (name == "job-name") return args.title;
    if (name == "job-originating-user-name") return args.user;
    // cupsGetOption takes a NUL-terminated name, which a string_view need not be, hence the copy.
    const std::string n(name);
    const char* v = cupsGetOption(n.c_str(), options.count, options.list);
    // An option the job does not carry gives an empty value, and banner_text then leaves its line
    // out.
    if (!v) return {};
    if (name.starts_with("time-at-")) return local_time(v);
    return v;
}

// Splits on blanks and tabs with no empty words: "  a\tb " gives "a" and "b", views into `line`.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = line.find_first_of(" \t");
        out.push_back(line.substr(0, end));
        if (end == std::string_view::npos) break;
        line.remove_prefix(end);
    }
    return out;
}

}  // namespace

bool is_banner_job() {
    const char* type = std::getenv("CONTENT_TYPE");
    const std::string_view t = type ? type : "";
    // The plain and the PDF banner types both count as banners.
    return t == "application/vnd.cups-banner" || t == "application/vnd.cups-pdf-banner";
}

std::string banner_text(std::string_view banner, const FilterArgs& args, const std::string& printer) {
    Options options;
    options.count = cupsParseOptions(args.options.c_str(), 0, &options.list);
    std::string header;
    std::string footer;
    std::string shown;
    std::string notices;
    while (!banner.empty()) {
        const std::size_t end = banner.find('\n');
        std::string_view line = banner.substr(0, end);
        // Also takes the last line when it has no closing line break.
        banner.remove_prefix(end == std::string_view::npos ? banner.size() : end + 1);
        // Drops the carriage return of files with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t gap = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, gap);
        // "Show  job-id job-name" gives keyword "Show" and rest "job-id job-name"; a line with no
        // blank has an empty rest. A later Header or Footer replaces an earlier one, notices add
        // up, and any other keyword is ignored.
        const std::size_t from = gap == std::string_view::npos ? gap : line.find_first_not_of(" \t", gap);
        const std::string_view rest = from == std::string_view::npos ? std::string_view{} : line.substr(from);
        if (keyword == "Header") header = rest;
        else if (keyword == "Footer") footer = rest;
        else if (keyword == "Notice") notices += std::string(rest) + "\n";
        else if (keyword == "Show")
            for (const std::string_view name : words(rest))
                if (const std::string value = value_of(name, args, printer, options); !value.empty())
                    shown += label_of(name) + ": " + value + "\n";
    }
    std::string text;
    // The page runs header, blank line, attributes, blank line, notices, blank line, footer; each
    // part is left out when empty.
    if (!header.empty()) text += header + "\n\n";
    text += shown;
    if (!notices.empty()) text += "\n" + notices;
    if (!footer.empty()) text += "\n" + footer + "\n";
    // When the file yields nothing, the page still names the job: "Job: 42".
    return text.empty() ? "Job: " + args.job + "\n" : text;
}

}  // namespace tv::cups
