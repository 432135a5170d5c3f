#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/print_file.h"
#include "base/program_error.h"
#include "base/settings.h"
#include "fontformat/font_format.h"
#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "printing/print_run.h"
#include "printing/printer_codes.h"
#include "printing/printer_sending.h"
#include "process/clock.h"
#include "process/termination_request.h"
#include "support/batch_print.h"
#include "support/font_fixture.h"
#include "support/stream_parse.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"
#include "terminal/keys.h"

namespace {

using tvtest::parse_stream;

struct PrintRun : ::testing::Test {
    tvtest::TempDir dir;
    tv::HeadlessBackend* screen = nullptr;
    tv::CapturePrinter* printer = nullptr;

    void SetUp() override {
        screen = &tv::use_headless();
        printer = &tv::use_capture_printer();
        tvtest::use_batch_print_settings();
        tv::settings.strip_high_bit = false;
        tvtest::FontPicture f{12, 5, 1, 8, 3};
        for (int c = 33; c <= 126; ++c) f.letters[c] = {"B"};
        tvtest::write_file("T.FNT", tvtest::font_bytes(f));
    }

    std::string bytes() const { return std::string(printer->bytes.begin(), printer->bytes.end()); }

    std::vector<std::string> printed_pages() const {
        std::vector<std::string> pages;
        for (const auto& n : screen->notes)
            if (n.rfind("Printing page ", 0) == 0) pages.push_back(n.substr(14));
        return pages;
    }

    int count(char kind) const {
        const auto cmds = parse_stream(bytes());
        return static_cast<int>(std::count_if(cmds.begin(), cmds.end(), [&](const auto& c) { return c.kind == kind; }));
    }

    tv::PrintResult print(const std::string& text) {
        tvtest::write_file("R.PRN", text);
        return tv::print_without_prompt();
    }
};

std::string lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "LINE " + std::to_string(i) + "\r\n";
    return s;
}

TEST_F(PrintRun, JobFramingPageCommandsAndPrinterStrings) {
    tv::settings.printer_init = "<ESC>@";
    tv::settings.printer_term = "<FF>}";
    const auto result = print("AB\r\n");
    EXPECT_EQ(result.outcome, tv::PrintOutcome::printed);
    const std::string s = bytes();
    EXPECT_EQ(s.substr(0, 4), std::string({24, 127, 27, '@'}));
    EXPECT_EQ(s.substr(4, 5), std::string({27, 'U', 1, 27, 'O'}));
    EXPECT_EQ(s.substr(s.size() - 6), std::string({27, '2', 27, '2', 12, 13}));
    const auto cmds = parse_stream(s);
    EXPECT_EQ(tvtest::total_feed(cmds), 108 + (2376 - 108));  // margin, text, advance
    EXPECT_EQ(count('G'), 2);                                 // two character positions
    EXPECT_EQ(printer->jobs_begun, 1);
    EXPECT_EQ(printer->jobs_ended, 1);
}

TEST_F(PrintRun, PagesByLineCountAndFormFeeds) {
    struct {
        const char* name;
        std::string text;
        std::vector<std::string> pages;
    } cases[] = {
        {"130 lines, 60 a page", lines(130), {"1", "2", "3"}},
        {"form feed opens a line", "A\r\n\fB\r\nC", {"1", "2"}},
        {"form feed inside a line", "A\fX\r\nB\n", {"1", "2"}},
        {"lone form feed at the end", "A\r\n\f", {"1"}},
        {"lone form feed line at the end", "A\r\n\f\r\n", {"1"}},
        {"first line opens with a form feed", "\fA\r\n", {"1", "2"}},
        {"last line opens with a form feed and text", "A\r\n\fB", {"1", "2"}},
        {"LF line ends and Ctrl-Z",
         "A\nB\n\x1a"
         "C\n",
         {"1"}},
        {"form feed right after a full page opens the next", lines(60) + "\fX\r\nY\r\n", {"1", "2"}},
        {"lone form feed right after a full last page", lines(60) + "\f\r\n", {"1"}},
        {"two form feeds after a full page: one blank sheet", lines(60) + "\f\r\n\fZ\r\n", {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SetUp();
        print(c.text);
        EXPECT_EQ(printed_pages(), c.pages) << c.name;
        EXPECT_EQ(count('U'), static_cast<int>(c.pages.size())) << c.name;
    }
}

TEST_F(PrintRun, ShortLastPageKeepsAllLineSlots) {
    print(lines(70));
    const auto cmds = parse_stream(bytes());
    for (const auto& c : cmds) {
        if (c.kind == 'G') {
            EXPECT_EQ(c.data.size(), 960u);
        }
    }
}

TEST_F(PrintRun, StartPagePastTheEndSendsOnlyTheJobStrings) {
    tv::settings.start_page = " 3";
    const auto result = print(lines(120));
    EXPECT_EQ(result.outcome, tv::PrintOutcome::no_page);
    EXPECT_EQ(bytes(), std::string({24, 127, 27, '2', 27, '2'}));
    ASSERT_EQ(screen->notes.size(), 1u);
    EXPECT_EQ(screen->notes[0], "Bypassing page number 1");
}

TEST_F(PrintRun, PaperHeightZeroEndsEachPageWithAFormFeed) {
    tv::settings.paper_height = "   0";
    print(lines(100));
    EXPECT_EQ(count('f'), 2);
}

TEST_F(PrintRun, SettingsAreCorrectedAndStayCorrected) {
    tv::settings.width_magnification = "7";
    tv::settings.height_magnification = "0";
    tv::settings.top_margin = "   8";
    tv::settings.lines_per_page = "999";
    print("A\r\n");
    EXPECT_EQ(tv::settings.width_magnification, "5");
    EXPECT_EQ(tv::settings.height_magnification, "1");
    EXPECT_EQ(tv::settings.top_margin, "0   ");
    EXPECT_EQ(tv::settings.lines_per_page, "63 ");  // 1020 / 16
}

// Values the printer arithmetic cannot carry (an overflow, a feed without
// end, a count that cannot say the line's length, a feed beyond one byte)
// become the nearest value of the forms; the others stay, even beyond the
// forms' ranges.
TEST_F(PrintRun, SettingsThatWouldBreakTheStreamAreBounded) {
    struct Case {
        std::string tv::Settings::*field;
        const char* value;
        const char* corrected;  // nullptr: kept as it was
    };
    using S = tv::Settings;
    const Case cases[] = {
        {&S::paper_height, "  -5", "0   "},
        {&S::paper_height, "99999", "20   "},
        {&S::lines_per_page, " -5", "60 "},
        {&S::lines_per_page, "-99", "60 "},
        {&S::lines_per_page, "  0", "60 "},
        {&S::lines_per_page, ".4", "60"},
        {&S::paper_width, " 600", "15  "},
        {&S::paper_width, "-99999", "3     "},
        {&S::top_margin, "-999", "0   "},
        {&S::between_letters, "300", "9  "},
        {&S::between_letters, "-50", "1  "},  // the font's spacing
        {&S::between_lines, "-3", "0 "},
        {&S::between_lines, "70000", "9    "},
        {&S::left_margin, "-99999", "0     "},
        {&S::left_margin, "99999", "99.9 "},
        // Sound, though no form accepts them.
        {&S::paper_width, " 100", nullptr},
        {&S::paper_width, "   1", nullptr},
        {&S::top_margin, "  -2", nullptr},
        {&S::paper_height, "  50", nullptr},
        {&S::paper_height, "  .1", nullptr},
        {&S::left_margin, "  -1", nullptr},
        {&S::lines_per_page, ".6", nullptr},
        {&S::between_letters, "0", nullptr},
        {&S::between_letters, "200", nullptr},
        {&S::between_lines, "900", nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        tv::settings.*c.field = c.value;
        EXPECT_EQ(print("AB\r\nC\r\n").outcome, tv::PrintOutcome::printed) << c.value;
        EXPECT_EQ(tv::settings.*c.field, c.corrected ? c.corrected : c.value);
        const std::string s = bytes();
        EXPECT_LT(s.size(), 1u << 20) << c.value;
        // Well formed: every byte belongs to a command (the reset prefix
        // 24, 127 aside), every count says its line's length.
        EXPECT_EQ(count('b'), 2) << c.value;
        EXPECT_GE(count('G'), 2) << c.value;
        EXPECT_EQ(parse_stream(s).back().kind, '2') << c.value;
    }
}

TEST_F(PrintRun, TheDestinationIsNeverOneOfTheJobsOwnFiles) {
    struct Case {
        const char* target;
        const char* refused;  // nullptr: printed
    };
    const Case cases[] = {
        {"R.PRN", "The printer destination R.PRN is the print file. Nothing printed."},
        {"link.prn", "The printer destination link.prn is the print file. Nothing printed."},
        {"T.FNT", "The printer destination T.FNT is the font file. Nothing printed."},
        {"TORVEL.PRO", "The printer destination TORVEL.PRO is the profile. Nothing printed."},
        {"OUT.PRN", nullptr},
        {"r.prn", nullptr},  // written as named: another file than R.PRN
    };
    for (const Case& c : cases) {
        SetUp();
        std::filesystem::create_symlink("R.PRN", "link.prn");
        printer->target = c.target;
        try {
            const auto result = print("A\r\n");
            EXPECT_EQ(c.refused, nullptr) << c.target;
            EXPECT_EQ(result.outcome, tv::PrintOutcome::printed);
        } catch (const tv::ProgramExit& e) {
            ASSERT_NE(c.refused, nullptr) << c.target;
            EXPECT_EQ(e.status, 1);
            EXPECT_EQ(e.message, c.refused);
            EXPECT_EQ(printer->jobs_begun, 0);
            EXPECT_TRUE(bytes().empty());
        }
        std::filesystem::remove("link.prn");
    }
}

TEST_F(PrintRun, APngFolderIsNeverWrittenOverTheJobsOwnFiles) {
    struct Case {
        const char* print_file;
        const char* folder;   // the PNG folder (created)
        const char* refused;  // nullptr: printed
    };
    const Case cases[] = {
        {"SHEET001.PNG", ".",
         "The printer destination . would write its sheets over the print file SHEET001.PNG. Nothing printed."},
        {"SHEET1234.PNG", ".",
         "The printer destination . would write its sheets over the print file SHEET1234.PNG. Nothing printed."},
        {"SHEET001.PNG", "other", nullptr},
        {"SHEET01.PNG", ".", nullptr},
        {"SHEET001.PNG.TXT", ".", nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        std::filesystem::create_directories(c.folder);
        tvtest::write_file(c.print_file, "A\r\n");
        tv::settings.print_file = c.print_file;
        printer->target = c.folder;
        try {
            EXPECT_EQ(tv::print_without_prompt().outcome, tv::PrintOutcome::printed) << c.print_file;
            EXPECT_EQ(c.refused, nullptr) << c.print_file << " in " << c.folder;
        } catch (const tv::ProgramExit& e) {
            ASSERT_NE(c.refused, nullptr) << c.print_file << " in " << c.folder;
            EXPECT_EQ(e.message, c.refused);
            EXPECT_EQ(printer->jobs_begun, 0);
        }
        std::filesystem::remove(c.print_file);
    }
}

// A destination that cannot be opened is said at once, with the system's
// reason: printing at once ends with it, the forms get it in a window and
// the user goes back to correct it; the retry window never shows.
TEST_F(PrintRun, ADestinationThatCannotBeOpenedIsSaidAtOnce) {
    const std::string missing = (dir.path / "missing" / "y.bin").string();
    const std::string line = "Cannot open the printer " + missing + ": No such file or directory";

    tv::set_printer_sink(tv::make_file_sink(missing));
    try {
        print("A\r\n");
        FAIL() << "printed at once to " << missing;
    } catch (const tv::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.message, line + ".");
    }

    SetUp();
    tv::settings.go_mode = false;
    tv::set_printer_sink(tv::make_file_sink(missing));
    screen->keys = {tv::key::enter, 'x'};
    tvtest::write_file("R.PRN", "A\r\n");
    EXPECT_EQ(tv::print_with_prompt().outcome, tv::PrintOutcome::not_started);
    EXPECT_TRUE(screen->keys.empty());
    // The path is cut from its start to fit the window.
    EXPECT_EQ(screen->notes.back(), "Cannot open the printer .../y.bin: No such file or directory. Press a key.");
    for (const std::string& note : screen->notes) EXPECT_EQ(note.find("not responding"), std::string::npos);
}

TEST_F(PrintRun, AnOpeningErrorWithALongPathFitsItsWindow) {
    const std::string missing = "/" + std::string(120, 'd') + "/y.bin";
    tv::settings.go_mode = false;
    tv::set_printer_sink(tv::make_file_sink(missing));
    screen->keys = {tv::key::enter, 'x'};
    tvtest::write_file("R.PRN", "A\r\n");
    EXPECT_EQ(tv::print_with_prompt().outcome, tv::PrintOutcome::not_started);
    const std::string shown = screen->notes.back();
    EXPECT_LE(shown.size(), 74u) << shown;
    EXPECT_EQ(shown.rfind("Cannot open the printer ...", 0), 0u) << shown;
    EXPECT_NE(shown.find("/y.bin: No such file or directory. Press a key."), std::string::npos) << shown;

    // A short one is shown whole.
    SetUp();
    tv::settings.go_mode = false;
    tv::set_printer_sink(tv::make_file_sink("/no/y.bin"));
    screen->keys = {tv::key::enter, 'x'};
    EXPECT_EQ(tv::print_with_prompt().outcome, tv::PrintOutcome::not_started);
    EXPECT_EQ(screen->notes.back(), "Cannot open the printer /no/y.bin: No such file or directory. Press a key.");
}

TEST_F(PrintRun, APrintFileOrFontThatIsNoFileDoesNotWait) {
    ASSERT_EQ(::mkfifo("PIPE.PRN", 0644), 0);
    tv::settings.print_file = "PIPE.PRN";
    try {
        tv::print_without_prompt();
        FAIL() << "printed from a FIFO";
    } catch (const tv::ProgramExit& e) {
        EXPECT_EQ(e.message, "PIPE.PRN is a FIFO, not a file: copy it to a file first.");
    }

    SetUp();
    tv::settings.print_file = "/dev/null";
    try {
        tv::print_without_prompt();
        FAIL() << "printed from a device";
    } catch (const tv::ProgramExit& e) {
        EXPECT_EQ(e.message, "/dev/null is a device, not a file: copy it to a file first.");
    }

    SetUp();
    std::filesystem::remove("T.FNT");
    ASSERT_EQ(::mkfifo("T.FNT", 0644), 0);
    screen->keys = {'x'};
    EXPECT_EQ(print("A\r\n").outcome, tv::PrintOutcome::not_started);
    EXPECT_EQ(screen->notes.back(), "T.FNT is not a usable font file. Press a key.");
    EXPECT_TRUE(bytes().empty());
}

TEST_F(PrintRun, TheSpellingTypedWinsOverOneDifferingInCase) {
    tvtest::write_file("r.prn", "ABC\r\n");
    tv::command_file_typed = "r.prn";
    print("A\r\n");  // written as R.PRN
    tv::command_file_typed.clear();
    EXPECT_EQ(count('G'), 3);
}

// A name that matches no file exactly and several in other letter cases
// prints none of them, and says so.
TEST_F(PrintRun, ANameMatchingSeveralFilesOnlyInOtherCasesPrintsNone) {
    tvtest::write_file("zeta.prn", "A\r\n");
    tvtest::write_file("ZETA.PRN", "B\r\n");
    tv::settings.print_file = "Zeta.prn";
    try {
        tv::print_without_prompt();
        FAIL() << "printed one of them";
    } catch (const tv::ProgramExit& e) {
        EXPECT_EQ(e.message, "Zeta.prn matches several files: type its letter case exactly.");
    }
    EXPECT_TRUE(bytes().empty());
}

TEST_F(PrintRun, RetryAfterPrinterFailureResendsFromTheExactByte) {
    print(lines(3));
    const std::string clean = bytes();

    SetUp();
    printer->accept_limits = {1000, 0, 5000};
    screen->keys = {tv::key::enter, 'x', tv::key::enter};
    tv::printer_begin_job();
    tv::send_to_printer(clean);
    tv::flush_printer();
    EXPECT_EQ(bytes(), clean);
    EXPECT_TRUE(screen->keys.empty());
    EXPECT_EQ(screen->notes.front(), "Printer is not responding. Correct, and press <Enter>.");
}

TEST_F(PrintRun, EscWhileThePrinterDoesNotRespondEndsTheProgram) {
    printer->accept_limits = {0};
    screen->keys = {tv::key::esc};
    tv::printer_begin_job();
    try {
        tv::send_to_printer("abc");
        tv::flush_printer();
        FAIL() << "expected the program to end";
    } catch (const tv::ProgramExit& e) {
        EXPECT_NE(e.status, 0);
    }
}

TEST_F(PrintRun, AnAbandonedJobSaysWhyThePrinterRefused) {
    tv::set_printer_sink(tv::make_device_sink("/dev/full"));
    screen->keys = {tv::key::esc};
    tv::printer_begin_job();
    try {
        tv::send_to_printer("abc");
        tv::flush_printer();
        FAIL() << "expected the program to end";
    } catch (const tv::ProgramExit& e) {
        EXPECT_EQ(e.message, "The printer did not respond (No space left on device); printing abandoned.");
    }
}

TEST_F(PrintRun, InterruptThenEscFeedsTheSheetAndEndsTheJob) {
    screen->keys = {'x', tv::key::esc};
    const auto result = print("ABC\r\n");
    EXPECT_EQ(result.outcome, tv::PrintOutcome::stopped);
    // The pass the printer had not begun is dropped; its paper feed is not.
    EXPECT_LE(count('G'), 1);
    const auto cmds = parse_stream(bytes());
    EXPECT_EQ(tvtest::total_feed(cmds), 2376);
    EXPECT_EQ(cmds.back().kind, '2');
}

// A printer that takes 1.5 bytes a millisecond of the headless clock
// through a pipe of 4 KB; its waits move that clock.
struct SlowPrinter : tv::PrinterSink {
    std::int64_t* clock = nullptr;
    std::string pipe, printed;
    std::int64_t last_ms = 0;
    void run() {
        const auto n = std::min<std::size_t>(pipe.size(), (*clock - last_ms) * 3 / 2);
        if (n > 0 || pipe.empty()) last_ms = *clock;
        printed += pipe.substr(0, n);
        pipe.erase(0, n);
    }
    bool begin_job() override { return true; }
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        run();
        refused = false;
        const std::size_t take = std::min(n, 4096 - pipe.size());
        pipe.append(reinterpret_cast<const char*>(data), take);
        return take;
    }
    std::size_t unread() override {
        run();
        return pipe.size();
    }
    void wait_for_room(int ms) override { *clock += ms; }
    std::size_t ahead_limit() const override { return tv::paced_ahead_limit; }
    std::string end_job() override {
        printed += pipe;
        return {};
    }
};

TEST_F(PrintRun, StopWithASlowPrinterTakesEffectAtOnceAndKeepsThePaperInStep) {
    auto sink = std::make_unique<SlowPrinter>();
    SlowPrinter& slow = *sink;
    slow.clock = &tv::manual_clock.ms;
    tv::set_printer_sink(std::move(sink));
    std::string text;
    for (int i = 0; i < 60; ++i) text += std::string(40, 'A') + "\r\n";
    // The key comes once a few passes were sent; Esc then stops the job.
    screen->keys = {0, 0, 0, 0, 0, 0, 'x', tv::key::esc};
    const auto result = print(text);
    EXPECT_EQ(result.outcome, tv::PrintOutcome::stopped);
    const auto cmds = parse_stream(slow.printed);  // no command cut in half
    EXPECT_EQ(cmds.back().kind, '2');
    EXPECT_EQ(tvtest::total_feed(cmds), 2376);  // the sheet still ends where it should
    // From the key to the end of the job: what was ahead of the paper
    // (about two seconds) and the job's end, not the whole page.
    EXPECT_LT(tv::manual_clock.ms, 6000);
}

// A damaged font is named, and said to be damaged, before anything is sent.
TEST_F(PrintRun, ADamagedFontIsNamedAndNothingSent) {
    const struct {
        std::string bytes;
        const char* note;
    } cases[] = {
        {"", "The font file DMG.FNT is damaged: it is too short. Press a key."},
        {"12 ", "The font file DMG.FNT is damaged: it is too short. Press a key."},
        {"9999   5   1   8   3", "The font file DMG.FNT is damaged: its letter sizes are wrong. Press a key."},
        {"-5  5   1   8   3   ", "The font file DMG.FNT is damaged: its letter sizes are wrong. Press a key."},
        // A header and no letter would print blank pages.
        {tv::header_record(tv::FontDims{}), "The font file DMG.FNT is damaged: it holds no letters. Press a key."},
    };
    for (const auto& c : cases) {
        SetUp();
        tvtest::write_file("DMG.FNT", c.bytes);
        tv::settings.default_font = "DMG";
        screen->keys = {'x'};
        EXPECT_EQ(print("A\r\n").outcome, tv::PrintOutcome::not_started) << c.note;
        EXPECT_TRUE(bytes().empty()) << c.note;
        EXPECT_NE(std::find(screen->notes.begin(), screen->notes.end(), c.note), screen->notes.end()) << c.note;
    }
}

TEST_F(PrintRun, NothingIsSentForAMissingFontOrAnEmptyFile) {
    tv::settings.default_font = "NONE";
    screen->keys = {'x'};
    EXPECT_EQ(print("A\r\n").outcome, tv::PrintOutcome::not_started);
    EXPECT_TRUE(bytes().empty());
    EXPECT_NE(
        std::find(screen->notes.begin(), screen->notes.end(), "NONE.FNT font file is not on the disk. Press a key."),
        screen->notes.end());

    SetUp();
    try {
        print("");
        FAIL() << "an empty file ends the program in /GO mode";
    } catch (const tv::ProgramExit& e) {
        EXPECT_EQ(e.message, "The specified print file is empty. Nothing printed.");
    }
    EXPECT_TRUE(bytes().empty());

    SetUp();
    tv::settings.go_mode = false;
    screen->keys = {'x'};
    EXPECT_EQ(print("").outcome, tv::PrintOutcome::not_started);
    EXPECT_EQ(screen->notes.back(), "The file named R.PRN is empty. Press a key.");
}

// A print file that cannot be opened ends the program, saying which and
// why.
TEST_F(PrintRun, MissingPrintFileEndsTheProgram) {
    std::filesystem::create_directory("FOLDER.PRN");
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"GONE.PRN", "Can't find the specified print file GONE.PRN."},
        {"FOLDER.PRN", "FOLDER.PRN is a folder, not a file: name a file in it."},
    };
    for (const auto& c : cases) {
        tv::settings.print_file = c.name;
        try {
            tv::print_without_prompt();
            FAIL() << c.name;
        } catch (const tv::ProgramExit& e) {
            EXPECT_EQ(e.message, c.said);
        }
    }
}

TEST_F(PrintRun, OverlongLineIsPageTooLarge) {
    try {
        print(std::string(40000, 'A'));
        FAIL();
    } catch (const tv::ProgramError& e) {
        EXPECT_EQ(e.code, 14);
    }
}

// A stream is whole when no graphics line lacks columns it announced, and
// a job's end leaves the paper at the top of a sheet after ESC 2.
void expect_ended_whole(const std::string& stream, const std::string& name) {
    const auto cmds = parse_stream(stream);
    ASSERT_FALSE(cmds.empty()) << name;
    for (const auto& c : cmds) {
        if (c.kind == 'G') {
            ASSERT_EQ(c.data.size(), static_cast<std::size_t>(c.n)) << name;
        }
    }
    EXPECT_EQ(cmds.back().kind, '2') << name;
    EXPECT_EQ(tvtest::total_feed(cmds) % 2376, 0) << name;
}

// What refuses a job half way refuses it before the destination is
// touched: a printer gets no byte, a file written in place keeps what it
// held.
TEST_F(PrintRun, AFailureKnowableBeforehandTouchesNoDestination) {
    const std::string text = lines(200) + std::string(40000, 'A') + "\r\n";
    for (const bool file : {false, true}) {
        SetUp();
        tvtest::write_file("victim.bin", "the last job");
        std::filesystem::create_symlink("victim.bin", "link.bin");
        if (file) tv::set_printer_sink(tv::make_file_sink(std::filesystem::absolute("link.bin").string()));
        try {
            print(text);
            FAIL() << file;
        } catch (const tv::ProgramError& e) {
            EXPECT_EQ(e.code, 14) << file;
            EXPECT_EQ(e.location, 201) << file;
        }
        if (!file) {  // the file's sink took the capturing printer's place
            EXPECT_TRUE(bytes().empty());
            EXPECT_EQ(printer->jobs_begun, 0);
        }
        EXPECT_EQ(tvtest::read_file("victim.bin"), "the last job") << file;
        std::filesystem::remove("link.bin");
    }
}

// A failure that no trial could know (the file grew a line too long while
// it printed) still leaves the printer as a finished job leaves it: the
// command under way whole, the sheet fed out, the closing codes sent.
TEST_F(PrintRun, AFailureOncePrintingBeganFeedsTheSheetOut) {
    screen->action = [] {
        std::FILE* f = std::fopen("R.PRN", "ab");
        const std::string line = std::string(40000, 'A') + "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    };
    screen->keys = {0, 0, 0, tv::headless_action};
    // More than the 64 KiB the reading looks at first, so that the end of
    // the file is not known before the line is added.
    std::string text;
    for (int i = 0; i < 1200; ++i) text += std::string(60, 'A') + "\r\n";
    try {
        print(text);
        FAIL();
    } catch (const tv::ProgramError& e) {
        EXPECT_EQ(e.code, 14);
    }
    expect_ended_whole(bytes(), "grown file");
    EXPECT_EQ(printer->jobs_ended, 1);
}

// A request to end the program (an ending signal while a printer is fed, a
// cancelled job) stops the job as Esc does, without asking: the command
// under way whole, the sheet fed out.
TEST_F(PrintRun, ARequestToEndStopsTheJobAndFeedsTheSheetOut) {
    screen->action = [] { tv::request_termination(0); };
    screen->keys = {0, 0, tv::headless_action};
    const auto result = print(lines(130));
    EXPECT_EQ(result.outcome, tv::PrintOutcome::stopped);
    EXPECT_EQ(printed_pages(), std::vector<std::string>{"1"});
    EXPECT_EQ(std::count(screen->notes.begin(), screen->notes.end(),
                         "Printing interrupted. Press <Esc> to stop or any other key to continue."),
              0);
    expect_ended_whole(bytes(), "request to end");
}

}  // namespace
