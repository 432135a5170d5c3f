/*
 * Sets up one CUPS job's print settings and finds its font. set_up_job resets the global settings,
 * the page selection and the colours, then lays the PPD's defaults over them (its option defaults,
 * then its default paper), then the job's options, and the paper last of all. A value that is
 * refused becomes a warning and the job goes on; only a PPD that cannot be read ends the setup
 * with an error. paper_named turns a paper name into inches, trying the PPD first and then
 * libcups's PWG tables. filter_font_folders and find_filter_font give the folders a font is looked
 * for in, and the first NAME.FNT found in them.
 */
#include "cups/filter_job.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/settings.h"
#include "cups/page_options.h"
#include "platform/files.h"
#include "printing/page_selection.h"
#include "printing/printing_state.h"
#include "ui/ui_state.h"

// libcups marks its PPD functions deprecated in favour of the destination
// API, which asks a running server about a queue; a filter is handed the
// queue's PPD file by the spooler and has only that to read, as CUPS's own
// filters do.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tv::cups {

namespace {

// PPD sizes are in points, 72 to the inch.
constexpr double points_per_inch = 72;
// PWG sizes are in hundredths of a millimetre, so a width of 21000 becomes 21000 / 2540, about
// 8.27 inches.
constexpr double hundredths_mm_per_inch = 2540;

// Lets the unique_ptr in set_up_job close the PPD on every return, the early error return
// included.
struct PpdCloser {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
// Owns the array that cupsParseOptions allocates and frees it when set_up_job returns. The paper
// name and value pointers taken from this array are used only before that.
struct Options {
    int count = 0;
    cups_option_t* list = nullptr;
    ~Options() { cupsFreeOptions(count, list); }
};

// The first name in a list ("A4,tray-1") that is a paper.
std::optional<Paper> paper_in_list(std::string_view list, ppd_file_t* ppd) {
    // Tries each comma-separated item in turn. "tray-1,A4" skips tray-1 and returns A4. An empty
    // item is skipped, because paper_named refuses an empty name, and an empty list gives no
    // paper.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (auto paper = paper_named(list.substr(0, comma), ppd)) return paper;
        // The last item has been tried. Without the break, remove_prefix(npos + 1) would wrap
        // around to remove_prefix(0), and the loop would never end.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

// Points to inches: 612 by 792 points become 8.5 by 11.
Paper from_ppd(const ppd_size_t& size) { return {size.width / points_per_inch, size.length / points_per_inch}; }

}  // namespace

std::optional<Paper> paper_named(std::string_view name, ppd_file_t* ppd) {
    const std::string n(name);
    if (n.empty()) return std::nullopt;
    // A size that the PPD defines under this name wins. One with a zero width or length falls
    // through to the tables.
    if (ppd)
        if (const ppd_size_t* size = ppdPageSize(ppd, n.c_str()); size && size->width > 0 && size->length > 0)
            return from_ppd(*size);
    // Three naming styles are tried in turn: PWG self-describing names, legacy IPP names, then PPD
    // names.
    pwg_media_t* media = pwgMediaForPWG(n.c_str());
    if (!media) media = pwgMediaForLegacy(n.c_str());
    if (!media) media = pwgMediaForPPD(n.c_str());
    if (!media || media->width <= 0 || media->length <= 0) return std::nullopt;
    const Paper pwg{media->width / hundredths_mm_per_inch, media->length / hundredths_mm_per_inch};
    // A size the PPD has under its own name, or turned (US fanfold, 11 by
    // 14 7/8 to PWG, is fed with its long side across): the PPD's feed.
    if (ppd)
        for (int i = 0; i < ppd->num_sizes; ++i) {
            const Paper p = from_ppd(ppd->sizes[i]);
            // One point of slack absorbs the rounding between hundredths of a millimetre and
            // points. The test below matches a PPD size that is either the same or turned a
            // quarter turn.
            constexpr double near = 1 / points_per_inch;
            if ((std::abs(p.width - pwg.width) < near && std::abs(p.height - pwg.height) < near) ||
                (std::abs(p.width - pwg.height) < near && std::abs(p.height - pwg.width) < near))
                return p;
        }
    // With no PPD, or no PPD size that matches, the size from the table is used as it stands.
    return pwg;
}

std::vector<std::string> filter_font_folders() {
    std::vector<std::string> folders;
    // Installed, the filter is PREFIX/lib/cups/filter/torvel-cups and the
    // fonts PREFIX/share/torvel/fonts, wherever the tree was put.
    const char* fonts_env = std::getenv("TORVEL_FONTS");
    const std::string program = program_directory();
    // This folder is skipped when TORVEL_FONTS is set and not empty, or when the program's folder
    // is not known.
    if (!(fonts_env && *fonts_env) && !program.empty()) folders.push_back(program + "/../../../share/torvel/fonts");
    for (const std::string& dir : font_folders())
        if (!dir.empty()) folders.push_back(dir);
    // Named as a user would write them in the job's log, each once.
    std::vector<std::string> named;
    for (const std::string& dir : folders) {
        // lexically_normal turns ".../lib/cups/filter/../../../share/torvel/fonts" into
        // ".../share/torvel/fonts". A trailing slash is then dropped (but not from "/"), so "a/"
        // and "a" count as one folder, and the first occurrence keeps its place.
        std::string plain = std::filesystem::path(dir).lexically_normal().string();
        if (plain.size() > 1 && plain.back() == '/') plain.pop_back();
        if (std::find(named.begin(), named.end(), plain) == named.end()) named.push_back(plain);
    }
    return named;
}

std::string find_filter_font(std::string_view name) {
    for (const std::string& dir : filter_font_folders()) {
        // The extension ".FNT" is added in capitals. The first folder in order that holds a
        // regular file of that name wins, and an empty string means none does.
        std::string path = resolve_path(dir + "/" + std::string(name) + ".FNT");
        if (is_regular_file(path)) return path;
    }
    return {};
}

JobSetup set_up_job(std::string_view options_text, const std::string& ppd_path) {
    JobSetup setup;
    // Every global that the job touches is reset first, so nothing is left over from an earlier
    // call.
    settings = Settings{};
    apply_defaults();
    apply_colour_defaults();
    ui_state.colours = ui_colours_of(settings);
    // This is set after apply_defaults, so it holds whatever the defaults say.
    settings.go_mode = true;
    printing_state.page_selection = PageSelection{};

    std::unique_ptr<ppd_file_t, PpdCloser> ppd;
    // With no PPD path, only the print run's defaults and the job's options apply.
    if (!ppd_path.empty()) {
        ppd.reset(ppdOpenFile(ppd_path.c_str()));
        if (!ppd) {
            int line = 0;
            const ppd_status_t status = ppdLastError(&line);
            setup.error = "The PPD file " + ppd_path + " cannot be read: " + ppdErrorString(status) +
                          (line > 0 ? " (line " + std::to_string(line) + ")" : "") + ".";
            return setup;
        }
        // Marks each option's default choice, so ppdPageSize with a null name below returns the
        // default size.
        ppdMarkDefaults(ppd.get());
        // The queue's defaults, as the administrator set them.
        for (const FilterOption* o = filter_options; o->name; ++o) {
            const ppd_option_t* option = ppdFindOption(ppd.get(), o->name);
            if (!option || !option->defchoice[0]) continue;
            if (const std::string why = apply_filter_option(o->name, option->defchoice); !why.empty())
                setup.warnings.push_back("The PPD's default " + std::string(o->name) + "=" + option->defchoice +
                                         " is ignored: it " + why + ".");
        }
        if (const ppd_size_t* size = ppdPageSize(ppd.get(), nullptr))
            if (const std::string why = apply_paper(from_ppd(*size)); !why.empty())
                setup.warnings.push_back("The PPD's default paper " + std::string(size->name) + " is ignored: " + why +
                                         ".");
    }

    // Taken after the PPD's defaults but before the job's options, so this is the queue's font,
    // not a TorvelFont that the job sets.
    setup.queue_font = settings.default_font;

    Options options;
    const std::string text(options_text);
    // Splits the "name=value ..." text into name and value pairs. An empty text gives a count of
    // 0, and the loop then does nothing.
    options.count = cupsParseOptions(text.c_str(), 0, &options.list);
    const char* paper_option = nullptr;
    const char* paper_value = nullptr;
    for (int i = 0; i < options.count; ++i) {
        const cups_option_t& option = options.list[i];
        // page-ranges, page-set and outputorder go to page_options before option_kind is asked.
        if (is_page_option(option.name)) {
            if (const std::string why = apply_page_option(option.name, option.value); !why.empty())
                setup.warnings.push_back("The option " + std::string(option.name) + "=" + option.value +
                                         " is ignored: it " + why + ".");
            continue;
        }
        switch (option_kind(option.name)) {
            case OptionKind::filter:
                if (const std::string why = apply_filter_option(option.name, option.value); !why.empty())
                    setup.warnings.push_back("The option " + std::string(option.name) + "=" + option.value +
                                             " is ignored: it " + why + ".");
                break;
            case OptionKind::paper:
                // PageSize says the size alone; media may add a tray or a type.
                if (!paper_option || std::string_view(option.name) == "PageSize") {
                    paper_option = option.name;
                    paper_value = option.value;
                }
                break;
            // Nothing to apply, and no warning.
            case OptionKind::standard: break;
            case OptionKind::unknown:
                setup.warnings.push_back("The option " + std::string(option.name) +
                                         " is not one of torvel-cups and is ignored.");
                break;
        }
    }
    // The paper is applied once, after every other option.
    if (paper_option) {
        const auto paper = paper_in_list(paper_value, ppd.get());
        if (!paper)
            setup.warnings.push_back("The paper " + std::string(paper_option) + "=" + paper_value +
                                     " is not known and is ignored.");
        else if (const std::string why = apply_paper(*paper); !why.empty())
            setup.warnings.push_back("The paper " + std::string(paper_option) + "=" + paper_value +
                                     " is ignored: it cannot be printed on, " + why + ".");
    }
    // Warnings never stop the job: the error field stays empty here.
    return setup;
}

}  // namespace tv::cups
