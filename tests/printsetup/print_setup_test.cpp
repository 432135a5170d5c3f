#include "printsetup/print_setup.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "printing/print_run.h"
#include "printsetup/setup_fixture.h"

namespace {

using namespace tv::key;
using tv::settings;
using tvtest::typed;

// Keys that reach the program only once the printer has seen the end of
// the job, so that none of them is taken for a key that pauses printing.
struct AfterPrintKeys : tv::HeadlessBackend {
    std::deque<int> later;
    const tv::CapturePrinter* printer = nullptr;
    void release() {
        if (printer->jobs_ended == 0) return;
        keys.insert(keys.end(), later.begin(), later.end());
        later.clear();
    }
    int read_key() override {
        release();
        return HeadlessBackend::read_key();
    }
    void wait_for_input(int ms) override {
        release();
        HeadlessBackend::wait_for_input(ms);
    }
};

struct PrintSetup : tvtest::SetupFixture {
    AfterPrintKeys backend;
    tv::CapturePrinter* printer = nullptr;

    void SetUp() override {
        SetupFixture::SetUp();
        printer = &tv::use_capture_printer();
        backend.printer = printer;
        tv::set_backend(&backend);
    }

    // The stream a print at once sends with the settings as they stand.
    std::vector<std::uint8_t> printed_at_once() {
        tv::CapturePrinter& again = tv::use_capture_printer();
        backend.printer = &again;  // the first capture printer is gone
        tv::print_without_prompt();
        return again.bytes;
    }
};

TEST_F(PrintSetup, EscOnTheFirstScreenReturnsToTheMenu) {
    backend.keys = {esc};
    tv::print_setup();
    EXPECT_TRUE(printer->bytes.empty());
}

TEST_F(PrintSetup, EscLeadsBackScreenByScreen) {
    // Screen 3's Esc shows screen 2, whose Esc shows screen 1.
    backend.keys = {f10, f10, esc, esc, esc};
    tv::print_setup();
    EXPECT_TRUE(printer->bytes.empty());
    EXPECT_TRUE(backend.keys.empty());
}

TEST_F(PrintSetup, EscAtTheReadyPromptComesBackToTheFirstScreen) {
    backend.keys = {f10, f10, f10, esc, esc};
    tv::print_setup();
    EXPECT_TRUE(printer->bytes.empty());
    EXPECT_EQ(text_at(3, 32, 14), "PRINT ZEZOVUZI");
}

// The forms print exactly what a print at once prints with the settings
// they leave behind.
TEST_F(PrintSetup, TheFormsPrintWhatAPrintAtOnceWould) {
    struct Case {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"defaults", {f10, f10, f10}},
        {"changed on every form",
         {// screen 1: the second print file, the wide font, double strike,
          // 10 inch paper, 12 inches high
          down, enter, down, enter, enter, 'Y', 25, '1', '0', enter, 25, '1', '2', enter,
          // screen 2: width 2, height 3
          '2', '3',
          // screen 3: margins 1.2 and 1.5, spacing 3 and 4, 12 lines (of 15)
          25, '1', '.', '2', enter, 25, '1', '.', '5', enter, '3', '4', 25, '1', '2', enter}},
        {"a font typed and F10 from its field", {enter, 25, 'W', 'I', 'D', 'E', f10, '4', f10, f10}},
    };
    for (const Case& c : cases) {
        SetUp();
        backend.keys.assign(c.keys.begin(), c.keys.end());
        backend.keys.push_back('x');  // the ready prompt
        backend.later = {'x', esc};   // the closing line, the first screen, back to the menu
        tv::print_setup();
        EXPECT_EQ(printer->jobs_ended, 1) << c.what;
        EXPECT_TRUE(backend.keys.empty() && backend.later.empty()) << c.what;
        EXPECT_EQ(text_at(3, 32, 14), "PRINT ZEZOVUZI") << c.what;
        const std::vector<std::uint8_t> through_forms = printer->bytes;
        EXPECT_GT(through_forms.size(), 100u) << c.what;
        EXPECT_EQ(through_forms, printed_at_once()) << c.what;
    }
}

TEST_F(PrintSetup, ChangedValuesReachTheSettings) {
    backend.keys = {down, enter, down, enter, enter, 'Y', 25,  '1', '0',   enter, 25,  '1', '2', enter, '2',   '3', 25,
                    '1',  '.',   '2',  enter, 25,    '1', '.', '5', enter, '3',   '4', 25,  '1', '2',   enter, 'x'};
    backend.later = {'x', esc};
    tv::print_setup();
    EXPECT_EQ(settings.print_file, "./S.PRN");
    EXPECT_EQ(settings.default_font, "WIDE");
    EXPECT_EQ(settings.double_strike, "Y");
    EXPECT_EQ(settings.paper_width, "10.0");
    EXPECT_EQ(settings.paper_height, "12.0");
    EXPECT_EQ(settings.width_magnification, "2");
    EXPECT_EQ(settings.height_magnification, "3");
    EXPECT_EQ(settings.left_margin, " 1.2");
    EXPECT_EQ(settings.top_margin, " 1.5");
    EXPECT_EQ(settings.between_letters, "3");
    EXPECT_EQ(settings.between_lines, "4");
    EXPECT_EQ(settings.lines_per_page, " 12");
}

// The closing line, as a print at once would print it, comes in a window
// before the first screen; a line too long for one row is wrapped.
TEST_F(PrintSetup, TheClosingLineIsShownBeforeTheFirstScreen) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> rows;
    } cases[] = {
        {"all printed", "HELLO\r\n", {"1 page printed.", "", "Press a key."}},
        {"a line past the sheet",
         std::string(400, 'X') + "\r\n",
         {"1 page printed. 1 line runs past the end of the sheet (the longest,",
          "400 characters, ends 33.84 inches down the 11-inch sheet).", "", "Press a key."}},
    };
    for (const Case& c : cases) {
        SetUp();
        tvtest::write_file("R.PRN", c.file);
        backend.keys = {f10, f10, f10, 'x'};
        EXPECT_THROW(tv::print_setup(), tv::KeysRanOut) << c.what;
        ASSERT_EQ(printer->jobs_ended, 1) << c.what;
        std::vector<std::string> shown;
        for (int row = 1; row <= 25; ++row) {
            // The cells of the window, without its shadow.
            const std::string text = tv::screen_row_text(row);
            std::string inside;
            for (int col = 1; col <= 80; ++col)
                if (tv::screen_attr(row, col) == tvtest::message) inside += text[static_cast<std::size_t>(col - 1)];
            if (inside.empty()) continue;
            const std::size_t from = inside.find_first_not_of(' ');
            shown.push_back(from == std::string::npos ? ""
                                                      : inside.substr(from, inside.find_last_not_of(' ') - from + 1));
        }
        ASSERT_GE(shown.size(), 2u) << c.what;
        // The window's blank top and bottom rows.
        EXPECT_EQ(shown.front(), "") << c.what;
        EXPECT_EQ(shown.back(), "") << c.what;
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end() - 1), c.rows) << c.what;
    }
}

// A closing line longer than the screen holds (a path of thousands of
// letters) is cut, and the window stays on the screen.
TEST_F(PrintSetup, AClosingLineTooLongForTheScreenIsCut) {
    struct FarAway : tv::CapturePrinter {
        std::string end_job() override {
            CapturePrinter::end_job();
            return "Printer output written to /" + std::string(3000, 'd') + ".";
        }
    };
    auto far = std::make_unique<FarAway>();
    backend.printer = far.get();
    tv::set_printer_sink(std::move(far));
    backend.keys = {f10, f10, f10, 'x'};
    EXPECT_THROW(tv::print_setup(), tv::KeysRanOut);
    EXPECT_NE(tv::screen_row_text(3).find("Printer output written to"), std::string::npos);
    EXPECT_NE(tv::screen_row_text(20).find("ddd..."), std::string::npos) << tv::screen_row_text(20);
    EXPECT_NE(tv::screen_row_text(22).find("Press a key."), std::string::npos) << tv::screen_row_text(22);
}

}  // namespace
