// The filter's options and papers: each option as it lands in the settings
// (the same text the command line stores), the values refused, the kinds
// of option a job carries, and the papers CUPS names, with and without the
// PPD. Then whole jobs set up from an options text and the PPD.
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "cupsfilter/filter_job.h"
#include "cupsfilter/filter_options.h"
#include "support/temp_dir.h"

#define _PPD_DEPRECATED
#include <cups/ppd.h>
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // the PPD API, as the filter uses it

using namespace tv;
using namespace tv::cups;

namespace {

// The PPD from the source tree; the option and paper tests check the filter against it.
const std::string ppd_path = std::string(TORVEL_SOURCE_DIR) + "/cups/torvel.ppd";

// Each case starts from the defaults, so a value left by the previous case cannot make a later
// check pass.
void fresh_settings() {
    settings = Settings{};
    apply_defaults();
}

// One accepted option: its name and value as a job gives them, a pointer to the string member it
// should set, and the text expected in that member.
struct Applied {
    const char* name;
    const char* value;
    std::string Settings::*field;
    const char* held;  // the setting's text afterwards
};

// The expected texts show the stored form. Numbers are right-justified in the field's width (66
// becomes " 66"). Longer fractions keep the leftmost characters (1.125 becomes "1.12"). A zero
// before the point is dropped (0.25 becomes " .25"). "Custom." is stripped, fonts are uppercased,
// and booleans become Y or N, with an empty value counting as true. None clears the text, and the
// last case shows names match regardless of case.
TEST(FilterOptions, EachOptionLandsInItsSettingAsTheCommandLineStoresIt) {
    const Applied cases[] = {
        {"TorvelFont", "narrow", &Settings::default_font, "NARROW"},
        {"TorvelFont", "My_Font-2", &Settings::default_font, "MY_FONT-2"},
        {"TorvelWidthMag", "3", &Settings::width_magnification, "3"},
        {"TorvelHeightMag", "5", &Settings::height_magnification, "5"},
        {"TorvelDoubleStrike", "True", &Settings::double_strike, "Y"},
        {"TorvelDoubleStrike", "", &Settings::double_strike, "Y"},
        {"TorvelDoubleStrike", "false", &Settings::double_strike, "N"},
        {"TorvelLinesPerPage", "66", &Settings::lines_per_page, " 66"},
        {"TorvelLinesPerPage", "120", &Settings::lines_per_page, "120"},
        {"TorvelLinesPerPage", "Custom.7", &Settings::lines_per_page, "  7"},
        {"TorvelBetweenLetters", "0", &Settings::between_letters, "0"},
        {"TorvelBetweenLines", "9", &Settings::between_lines, "9"},
        {"TorvelLeftMargin", "0.25", &Settings::left_margin, " .25"},
        {"TorvelLeftMargin", "1.125", &Settings::left_margin, "1.12"},
        {"TorvelLeftMargin", "0", &Settings::left_margin, "   0"},
        {"TorvelTopMargin", "1", &Settings::top_margin, "   1"},
        {"TorvelStartPage", "12", &Settings::start_page, "12"},
        {"TorvelInit", "<ESC>@", &Settings::printer_init, "<ESC>@"},
        {"TorvelInit", "None", &Settings::printer_init, ""},
        {"TorvelTerm", "Custom.<FF>", &Settings::printer_term, "<FF>"},
        {"torvelfont", "bold", &Settings::default_font, "BOLD"},
    };
    for (const Applied& c : cases) {
        fresh_settings();
        // An empty return means the value was accepted; a refusal returns a message instead.
        EXPECT_EQ(apply_filter_option(c.name, c.value), "") << c.name << "=" << c.value;
        EXPECT_EQ(settings.*c.field, c.held) << c.name << "=" << c.value;
    }
}

// Each row is refused for its own reason: a font name that could be a path or holds a space,
// numbers out of range or not whole, bracketed codes with too large a number, bytes outside ASCII,
// margins and start pages past the limits, a line break, an unknown pin count, or an unknown
// option.
TEST(FilterOptions, RefusedValuesLeaveTheSettingAsItWas) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"TorvelFont", "../etc/passwd"},
        {"TorvelFont", ""},
        {"TorvelFont", "A B"},
        {"TorvelWidthMag", "0"},
        {"TorvelWidthMag", "6"},
        {"TorvelWidthMag", "2.5"},
        {"TorvelHeightMag", "x"},
        {"TorvelDoubleStrike", "maybe"},
        {"TorvelLinesPerPage", "121"},
        {"TorvelLinesPerPage", "0"},
        {"TorvelLinesPerPage", "60x"},
        {"TorvelBetweenLetters", "10"},
        {"TorvelBetweenLines", "-1"},
        {"TorvelLeftMargin", "100"},
        {"TorvelLeftMargin", "nan"},
        {"TorvelTopMargin", "15"},
        {"TorvelInit", "<300>"},
        {"TorvelTerm", "<ESC>< 256 >"},
        {"TorvelInit", "\xc3\xa9"},
        {"TorvelTabs", "81"},
        {"TorvelTabs", "-1"},
        {"TorvelTabs", "4.5"},
        {"TorvelReading", "Latin1"},
        {"TorvelSevenBit", "sometimes"},
        // Beyond the PPD's largest margins: sheets fed blank, lines off the paper.
        {"TorvelLeftMargin", "99"},
        {"TorvelLeftMargin", "5.1"},
        {"TorvelTopMargin", "3.5"},
        {"TorvelStartPage", "0"},
        {"TorvelStartPage", "100"},
        {"TorvelInit", "a\nb"},
        {"TorvelPins", "12"},
        {"TorvelPins", "24-pin"},
        {"TorvelPins", ""},
        {"TorvelNoSuch", "1"},
    };
    for (const auto& c : cases) {
        fresh_settings();
        const Settings before = settings;
        EXPECT_NE(apply_filter_option(c.name, c.value), "") << c.name << "=" << c.value;
        // The whole record is compared, so a refused option that changed any other field on its
        // way out would also fail.
        EXPECT_EQ(settings, before) << c.name << "=" << c.value;
    }
}

TEST(FilterOptions, ThePinsChooseThePrinterKind) {
    using Kind = Settings::PrinterKind;
    const struct {
        const char* value;
        Kind kind;
    } cases[] = {{"24", Kind::twenty_four_pin}, {"9", Kind::nine_pin}, {"Custom.24", Kind::twenty_four_pin}};
    for (const auto& c : cases) {
        fresh_settings();
        // The opposite kind is set first, so the check proves the option changed the kind rather
        // than finding it already there.
        settings.printer_kind = c.kind == Kind::nine_pin ? Kind::twenty_four_pin : Kind::nine_pin;
        EXPECT_EQ(apply_filter_option("TorvelPins", c.value), "") << c.value;
        EXPECT_EQ(settings.printer_kind, c.kind) << c.value;
    }
    // The queue's default is the 9-pin printer.
    ppd_file_t* ppd = ppdOpenFile(ppd_path.c_str());
    ASSERT_NE(ppd, nullptr);
    ppd_option_t* pins = ppdFindOption(ppd, "TorvelPins");
    ASSERT_NE(pins, nullptr);
    // The PPD is read with the deprecated libcups PPD API the filter uses. Its default choice must
    // be "9", and a "24" choice must also be offered.
    EXPECT_STREQ(pins->defchoice, "9");
    EXPECT_NE(ppdFindChoice(pins, "24"), nullptr);
    ppdClose(ppd);
}

TEST(FilterOptions, TheReadingTabsAndSevenBitsAsTheCommandLineSetsThem) {
    using Encoding = Settings::TextEncoding;
    const struct {
        const char* name;
        const char* value;
        Encoding encoding;
        int tabs;
        bool seven_bit;
    } cases[] = {
        {"TorvelReading", "UTF8", Encoding::utf8, 8, false},
        {"TorvelReading", "cp437", Encoding::cp437, 8, false},
        {"TorvelReading", "Auto", Encoding::automatic, 8, false},
        {"TorvelTabs", "0", Encoding::automatic, 0, false},
        {"TorvelTabs", "Custom.80", Encoding::automatic, 80, false},
        {"TorvelSevenBit", "True", Encoding::automatic, 8, true},
        {"TorvelSevenBit", "", Encoding::automatic, 8, true},
        {"TorvelSevenBit", "False", Encoding::automatic, 8, false},
    };
    for (const auto& c : cases) {
        fresh_settings();
        // Each row starts from automatic, so rows for tabs and seven bits can expect automatic;
        // rows that do not set tabs expect 8, the distance the defaults leave.
        settings.text_encoding = Encoding::automatic;
        EXPECT_EQ(apply_filter_option(c.name, c.value), "") << c.name << "=" << c.value;
        EXPECT_EQ(settings.text_encoding, c.encoding) << c.name << "=" << c.value;
        EXPECT_EQ(settings.tab_distance, c.tabs) << c.name << "=" << c.value;
        EXPECT_EQ(settings.strip_high_bit, c.seven_bit) << c.name << "=" << c.value;
    }
    // Every option of the filter is one the PPD offers, and the reverse.
    ppd_file_t* ppd = ppdOpenFile(ppd_path.c_str());
    ASSERT_NE(ppd, nullptr);
    int offered = 0;
    // filter_options ends at an entry with a null name, and offered counts the entries before it.
    // Together with the count below, this checks that the PPD has exactly the filter's options
    // under its prefix, no more and no fewer.
    for (const FilterOption* o = filter_options; o->name; ++o, ++offered)
        EXPECT_NE(ppdFindOption(ppd, o->name), nullptr) << o->name;
    int torvel_options = 0;
    for (ppd_option_t* o = ppdFirstOption(ppd); o; o = ppdNextOption(ppd))
        if (std::string_view(o->keyword).starts_with("Torvel")) ++torvel_options;
    EXPECT_EQ(torvel_options, offered);
    ppdClose(ppd);
}

TEST(FilterOptions, AJobsOptionsAreTheFiltersThePapersStandardOrUnknown) {
    const struct {
        const char* name;
        OptionKind kind;
    } cases[] = {
        {"TorvelFont", OptionKind::filter},
        {"TorvelStartPage", OptionKind::filter},
        {"media", OptionKind::paper},
        {"PageSize", OptionKind::paper},
        {"PageRegion", OptionKind::paper},
        {"job-uuid", OptionKind::standard},
        {"finishings", OptionKind::standard},
        {"number-up", OptionKind::standard},
        {"print-color-mode", OptionKind::standard},
        {"date-time-at-creation", OptionKind::standard},
        {"time-at-processing", OptionKind::standard},
        {"document-name-supplied", OptionKind::standard},
        {"job-originating-host-name", OptionKind::standard},
        {"copies", OptionKind::standard},
        {"cpi", OptionKind::unknown},
        {"TorvelFonts", OptionKind::unknown},
        {"foo", OptionKind::unknown},
    };
    // Names match whole, not by prefix, so TorvelFonts is unknown; paper names CUPS uses, such as
    // media, PageSize and PageRegion, form their own kind.
    for (const auto& c : cases) EXPECT_EQ(option_kind(c.name), c.kind) << c.name;
}

// Sizes are in inches and are stored with the same fixed-width rule as the other settings. For
// example, A4's 595 by 842 points gives 8.263 by 11.694 inches, stored as "8.26" and "11.6". The
// range accepted is 3 to 15 across and 3 to 20 long; a refused paper leaves the default 8.5 by 11.
TEST(FilterPaper, PapersAreStoredAsTheSettingsHoldThemAndRefusedBeyondTheirRange) {
    const struct {
        Paper paper;
        const char* width;
        const char* height;
    } stored[] = {
        {{8.5, 11}, " 8.5", "  11"},         {{595 / 72.0, 842 / 72.0}, "8.26", "11.6"},
        {{1071 / 72.0, 11}, "14.8", "  11"}, {{3, 20}, "   3", "  20"},
        {{15, 3}, "  15", "   3"},
    };
    for (const auto& c : stored) {
        fresh_settings();
        EXPECT_EQ(apply_paper(c.paper), "");
        EXPECT_EQ(settings.paper_width, c.width);
        EXPECT_EQ(settings.paper_height, c.height);
    }
    for (const Paper p : {Paper{2.9, 11}, Paper{15.1, 11}, Paper{8.5, 2.5}, Paper{8.5, 20.5}}) {
        fresh_settings();
        EXPECT_NE(apply_paper(p), "");
        EXPECT_EQ(settings.paper_width, " 8.5");
        EXPECT_EQ(settings.paper_height, "11.0");
    }
}

struct Named {
    const char* name;
    double width;
    double height;
};

// Each name must resolve to a paper within a hundredth of an inch. ASSERT_TRUE returns from this
// helper only, so a missing paper ends the loop but not the calling test.
void expect_papers(const Named* begin, const Named* end, ppd_file_t* ppd) {
    for (const Named* c = begin; c != end; ++c) {
        const auto paper = paper_named(c->name, ppd);
        ASSERT_TRUE(paper) << c->name;
        EXPECT_NEAR(paper->width, c->width, 0.01) << c->name;
        EXPECT_NEAR(paper->height, c->height, 0.01) << c->name;
    }
}

TEST(FilterPaper, NamesOfPapersWithoutAPpd) {
    const Named cases[] = {
        {"Letter", 8.5, 11},
        {"Legal", 8.5, 14},
        {"A4", 8.27, 11.69},
        {"na_letter_8.5x11in", 8.5, 11},
        {"iso_a4_210x297mm", 8.27, 11.69},
        {"Custom.10x12in", 10, 12},
    };
    // A null PPD still resolves the common names, the names that carry their own sizes, and
    // Custom.WxHin.
    expect_papers(std::begin(cases), std::end(cases), nullptr);
    EXPECT_FALSE(paper_named("NoSuchPaper", nullptr));
    EXPECT_FALSE(paper_named("", nullptr));
}

// With the PPD, A4 comes out 8.26 across, where the lookup without a PPD gives 8.27. Both fanfold
// names give 14.875 across. Custom sizes without a unit are points (720 / 72 = 10 inches), and mm
// are divided by 25.4 (279.4 mm = 11 inches).
TEST(FilterPaper, ThePpdsSizesSayHowTheSheetIsFed) {
    ppd_file_t* ppd = ppdOpenFile(ppd_path.c_str());
    ASSERT_NE(ppd, nullptr);
    const Named cases[] = {
        {"Letter", 8.5, 11},
        {"Legal", 8.5, 14},
        {"A4", 8.26, 11.69},
        // US fanfold leaves the printer 14 7/8 inches across, 11 long.
        {"FanFoldUS", 14.875, 11},
        {"na_fanfold-us_11x14.875in", 14.875, 11},
        {"Custom.10x12in", 10, 12},
        {"Custom.720x864", 10, 12},
        {"Custom.254x279.4mm", 10, 11},
    };
    expect_papers(std::begin(cases), std::end(cases), ppd);
    ppdClose(ppd);
}

// A copy of the PPD with three default lines changed is set up once with no options and once with
// options, to show that a job's options override the PPD's defaults.
TEST(FilterJob, ThePpdsDefaultsThenTheJobsOptions) {
    // A queue whose administrator chose NARROW and double strike.
    tvtest::TempDir dir;
    std::string ppd = tvtest::read_file(ppd_path);
    auto set_default = [&](const std::string& key, const std::string& value) {
        const std::string line = "*Default" + key + ": ";
        const std::size_t at = ppd.find(line);
        ASSERT_NE(at, std::string::npos) << key;
        // Replaces everything from *DefaultKEY: up to the line's newline; the ASSERT_NE above
        // returns only from the lambda when the key is missing.
        ppd.replace(at, ppd.find('\n', at) - at, line + value);
    };
    set_default("TorvelFont", "NARROW");
    set_default("TorvelDoubleStrike", "True");
    set_default("PageSize", "A4");
    tvtest::write_file("queue.ppd", ppd);

    JobSetup setup = set_up_job("", "queue.ppd");
    EXPECT_EQ(setup.error, "");
    EXPECT_TRUE(setup.warnings.empty());
    EXPECT_EQ(settings.default_font, "NARROW");
    EXPECT_EQ(settings.double_strike, "Y");
    EXPECT_EQ(settings.paper_width, "8.26");
    EXPECT_EQ(settings.lines_per_page, " 60");
    EXPECT_TRUE(settings.go_mode);

    // There is one of each kind here: a filter option, a boolean given with the no prefix, a media
    // list whose first name is used, a standard attribute, and an unknown option. Only the unknown
    // option warns.
    setup = set_up_job("TorvelFont=BOLD noTorvelDoubleStrike media=Legal,tray-1 job-uuid=x cpi=12", "queue.ppd");
    EXPECT_EQ(setup.error, "");
    EXPECT_EQ(settings.default_font, "BOLD");
    EXPECT_EQ(settings.paper_width, " 8.5");
    EXPECT_EQ(settings.paper_height, "  14");
    // libcups reads "noNAME" as NAME=false.
    EXPECT_EQ(settings.double_strike, "N");
    ASSERT_EQ(setup.warnings.size(), 1u);
    EXPECT_NE(setup.warnings[0].find("cpi"), std::string::npos);
}

TEST(FilterJob, AValueRefusedIsWarnedAndTheDefaultKept) {
    // Only the width magnification is refused, so it keeps its default of 1. The quoted init
    // string keeps its space, and Tabloid is taken as a paper.
    JobSetup setup = set_up_job("TorvelWidthMag=9 TorvelInit='<ESC>@ <27>x1' PageSize=Tabloid", ppd_path);
    EXPECT_EQ(setup.error, "");
    EXPECT_EQ(settings.width_magnification, "1");
    EXPECT_EQ(settings.printer_init, "<ESC>@ <27>x1");
    // Tabloid is a paper, 11 by 17, that the print run can draw on.
    EXPECT_EQ(settings.paper_width, "  11");
    EXPECT_EQ(settings.paper_height, "  17");
    ASSERT_EQ(setup.warnings.size(), 1u);
    EXPECT_NE(setup.warnings[0].find("TorvelWidthMag=9"), std::string::npos);

    // An unknown paper name warns, and the PPD's default of 8.5 across stays.
    setup = set_up_job("media=NoSuchPaper", ppd_path);
    EXPECT_EQ(setup.error, "");
    ASSERT_EQ(setup.warnings.size(), 1u);
    EXPECT_EQ(settings.paper_width, " 8.5");
}

TEST(FilterJob, APaperTheRunCannotDrawOnIsWarnedOfAndAnUnreadablePpdFailsTheJob) {
    // As every bad option: warned of, and the queue's paper is used.
    for (const char* paper : {"media=Custom.16x11in", "media=iso_a2_420x594mm"}) {  // 16 and 16.5 inches across
        const JobSetup setup = set_up_job(paper, ppd_path);
        EXPECT_EQ(setup.error, "") << paper;
        ASSERT_EQ(setup.warnings.size(), 1u) << paper;
        EXPECT_NE(setup.warnings[0].find("cannot be printed on"), std::string::npos) << setup.warnings[0];
        EXPECT_EQ(settings.paper_width, " 8.5") << paper;
    }
    // A3's 16.54-inch length fits under the limit of 20 and is stored as "16.5".
    EXPECT_EQ(set_up_job("media=A3", ppd_path).warnings.size(), 0u);  // 11.69 by 16.54 fits
    EXPECT_EQ(settings.paper_height, "16.5");
    // A missing PPD or a file that is not a PPD fails setup with an error rather than a warning.
    const JobSetup missing = set_up_job("", "/no/such/queue.ppd");
    EXPECT_NE(missing.error.find("/no/such/queue.ppd"), std::string::npos);
    tvtest::TempDir dir;
    tvtest::write_file("bad.ppd", "not a PPD\n");
    EXPECT_NE(set_up_job("", "bad.ppd").error, "");
}

// The expected record is built by hand: the defaults, the colour defaults and go_mode set.
// set_up_job is called again because fresh_settings overwrote the result of the first call.
TEST(FilterJob, NoPpdMeansThePrintRunsOwnDefaults) {
    const JobSetup setup = set_up_job("", "");
    EXPECT_EQ(setup.error, "");
    Settings expected;
    expected = Settings{};
    fresh_settings();
    apply_colour_defaults();
    settings.go_mode = true;
    expected = settings;
    set_up_job("", "");
    EXPECT_EQ(settings, expected);
}

}  // namespace
