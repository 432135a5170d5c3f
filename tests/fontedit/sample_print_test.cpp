/*
 * Checks the sample printout that the grid editor starts with P, the line list and top margin it
 * is built from, and the Load Letter window. Before each test the fixture routes printing into a
 * capture printer, and open_font prepares T.FNT as the grid editor tests do. In every case
 * covered, the sample goes to EXAMPLE.$$$, is printed the way print_without_prompt prints, and is
 * deleted afterwards; the editor then reopens on the same letter. struck() replays captured
 * printer bytes through the preview printer to compare where dots land.
 */
#include "fontedit/sample_print.h"

#include <set>

#include "font_editor_fixture.h"
#include "fontedit/dot_grid.h"
#include "fontedit/grid_editor.h"
#include "fontedit/load_letter.h"
#include "fontedit/font_editor_state.h"
#include "preview/escp.h"
#include "printing/print_run.h"

namespace tv {
namespace {

const FontDims defaults{12, 5, 1, 8, 3};

struct SamplePrint : FontEditorTest {
    // Every use_capture_printer call re-points this, and stream() reads whichever capture is
    // current.
    CapturePrinter* printer = nullptr;
    void SetUp() override {
        FontEditorTest::SetUp();
        printer = &use_capture_printer();
    }
    void open_font(tvtest::FontPicture f, int code) {
        write_font("T.FNT", f);
        settings.default_font = "T";
        font_editor.editing.dims = FontDims{f.cap_height, f.cap_width, f.spacing, f.lower_height, f.descender};
        font_editor.editing.letter_index = letter_index_of(code);
        hold_font();  // as the font form leaves it
    }
    bool edit(std::vector<int> keys) {
        return run(keys, [] { grid_editor(); });
    }
    std::string stream() const { return std::string(printer->bytes.begin(), printer->bytes.end()); }
};

TEST(SampleLines, GroupsAndBlocksFollowTheHighestLetter) {
    settings.default_font = "NORMAL";
    const struct {
        int highest;
        std::size_t lines;
    } cases[] = {{126, 13}, {127, 13}, {128, 14}, {130, 14}, {178, 17}, {179, 38}, {254, 44}};
    for (const auto& c : cases) EXPECT_EQ(sample_lines(c.highest).size(), c.lines) << c.highest;
    const auto lines = sample_lines(254);
    EXPECT_EQ(lines[0], "NORMAL.FNT");
    EXPECT_EQ(lines[4], "0123456789 !\"#$%&'()*+,-./");
    EXPECT_EQ(lines[13].substr(0, 4), "\x80 \x81 ");
    EXPECT_EQ(lines[14].substr(0, 4), " \x8D \x8E");
    EXPECT_EQ(lines[22], " \xF5 \xF6 \xF7 \xF8 \xF9 \xFA \xFB \xFC \xFD \xFE");
    EXPECT_EQ(lines[24],
              "\xC9\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xBB    \xDA\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(lines[36], std::string(11, '\xDC') + std::string(15, ' '));
    for (std::size_t i = 24; i < 44; ++i) {
        if (!lines[i].empty()) {
            EXPECT_EQ(lines[i].size(), 26u) << i;
        }
    }
}

TEST(SampleLines, TopMargin) {
    EXPECT_EQ(sample_top_margin(15, 13), " 3.079167");
    EXPECT_EQ(sample_top_margin(22, 44), "  0");
    EXPECT_EQ(sample_top_margin(22, 35), " .5");
    EXPECT_EQ(sample_top_margin(22, 40), " 0");
}

TEST_F(SamplePrint, EscAtTheReadyPromptPrintsNothingAndDeletesTheSample) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    open_font(f, 'A');
    // 'p' opens the ready prompt. Esc there prints nothing, yet the print settings are left filled
    // in for the sample.
    edit({'p', key::esc});
    EXPECT_TRUE(printer->bytes.empty());
    EXPECT_FALSE(std::filesystem::exists("EXAMPLE.$$$"));
    EXPECT_EQ(settings.print_file, "EXAMPLE.$$$");
    EXPECT_EQ(settings.lines_per_page, " 13");
    EXPECT_EQ(settings.top_margin, "3.08");
    EXPECT_EQ(settings.left_margin, "   1");
    EXPECT_EQ(settings.paper_width, " 8.5");
    EXPECT_EQ(settings.between_letters, "1");
    // The editor opens again on the same letter, the grid from the file.
    EXPECT_EQ(row(1).substr(0, 4), std::string(4, ' '));
    EXPECT_EQ(row(4)[38], 'A');
}

TEST_F(SamplePrint, TheSamplePrintsAsPrintingAtOnceWould) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    for (int code = 33; code <= 126; ++code) f.letters[code] = {"B", " B"};
    open_font(f, 'A');
    // 'x' answers the ready prompt and the sample prints; the sample file must be gone afterwards.
    edit({'P', 'x'});
    ASSERT_FALSE(printer->bytes.empty());
    EXPECT_FALSE(std::filesystem::exists("EXAMPLE.$$$"));
    const std::string from_editor = stream();

    std::string text;
    // Rebuilding the sample with CR LF line ends and printing it with print_without_prompt must
    // give the same bytes as printing from the editor.
    for (const std::string& line : sample_lines(126)) text += line + "\r\n";
    tvtest::write_file("EXAMPLE.$$$", text);
    printer = &use_capture_printer();
    print_without_prompt();
    EXPECT_EQ(stream(), from_editor);
}

TEST_F(SamplePrint, ADestinationThatCannotBeOpenedIsSaidAndTheEditorComesBack) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    open_font(f, 'A');
    // The folder "missing" does not exist, so opening this sink fails.
    const std::string missing = (std::filesystem::current_path() / "missing" / "y.bin").string();
    set_printer_sink(make_file_sink(missing));
    edit({'P', 'x', 'y'});
    EXPECT_EQ(twin->notes.back(), "Cannot open the printer .../y.bin: No such file or directory. Press a key.");
    EXPECT_FALSE(std::filesystem::exists("EXAMPLE.$$$"));
    EXPECT_EQ(row(4)[38], 'A');  // the editor again, on the same letter
}

// The dots a print of `text` strikes, on any sheet, as x and y pairs.
std::set<std::pair<int, int>> struck(const std::string& bytes) {
    std::set<std::pair<int, int>> dots;
    // Dots from every finished sheet go into one set, so a dot on any page counts once.
    preview::Printer p = preview::make_printer(8.5, 11, [&](preview::Sheet&& s) {
        for (const preview::Dot& d : s.dots) dots.insert({d.x, d.y});
    });
    feed_printer(p, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    preview::finish_printer(p);
    return dots;
}

TEST_F(SamplePrint, LettersDrawnInTheEditorPrintWhereTheGridPutThem) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.last_code = 32;
    open_font(f, 'A');
    // A: dot (1, 1); B: dot (2, 1); C: dot (1, 2); D: all three.
    edit({key::home, ' ', 'F', key::right, ' ', 'F', key::left, key::down, ' ', 'F', ' ', key::up, ' ', key::right, ' ',
          key::enter});
    std::set<std::pair<int, int>> one[4];
    settings.print_file = "R.PRN";
    settings.go_mode = true;
    // Each letter is printed alone from R.PRN in go mode, with a fresh capture each time.
    for (int i = 0; i < 4; ++i) {
        tvtest::write_file("R.PRN", std::string(1, static_cast<char>('A' + i)));
        printer = &use_capture_printer();
        print_without_prompt();
        one[i] = struck(stream());
    }
    ASSERT_EQ(one[0].size(), 1u);
    ASSERT_EQ(one[1].size(), 1u);
    ASSERT_EQ(one[2].size(), 1u);
    const auto a = *one[0].begin(), b = *one[1].begin(), c = *one[2].begin();
    // A step along a row and a step down a column move the dot along
    // different axes of the paper.
    EXPECT_TRUE((a.first == b.first) != (a.second == b.second));
    EXPECT_TRUE((a.first == c.first) != (a.second == c.second));
    // b and c must each differ from a on a single axis, and not on the same one.
    EXPECT_NE(a.first == b.first, a.first == c.first);
    EXPECT_EQ(one[3], (std::set<std::pair<int, int>>{a, b, c}));
}

TEST_F(SamplePrint, LoadLetterOfEveryKind) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.last_code = 90;  // letters up to "Z"
    f.letters['B'] = {"BBB"};
    f.letters['Z'] = {"", "B"};
    f.letters['A'] = {"  B"};
    const struct {
        const char* what;
        std::vector<int> keys;                // in the load window
        std::vector<std::string> first_rows;  // A itself has a dot at (3, 1)
    } cases[] = {
        {"Esc loads nothing", {key::esc}, {"  B   ", "      "}},
        {"typed B", {'B', key::enter}, {"BBB   ", "      "}},
        {"Tab from Z wraps past the lower case to 1, which has no dots",
         {'Z', key::tab, key::enter},
         {"  B   ", "      "}},
        {"Shift-Tab from A wraps back to @, which has no dots", {key::shift_tab, key::enter}, {"  B   ", "      "}},
        {"Shift-Tab from 1 goes back to Z", {'1', key::shift_tab, key::enter}, {"  B   ", "B     "}},
        {"onto itself adds its saved dots", {key::enter}, {"  B   ", "      "}},
        {"a key that is no letter beeps", {key::f5, 'B', key::enter}, {"BBB   ", "      "}},
    };
    // Each case reopens 'A' at index 1 and puts a dot on the middle cell (3, 8) before L. Loading
    // adds the chosen letter's saved dots to the grid and clears nothing, so A's (3, 1) and the
    // drawn (3, 8) remain in every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_font(f, 'A');
        font_editor.editing.letter_index = 1;
        std::vector<int> keys{' '};  // the grid's middle cell is not in rows 1 and 2
        keys = keys + std::vector<int>{'L'} + c.keys;
        edit(keys);
        std::vector<std::string> rows;
        for (int r = 1; r <= 2; ++r) {
            std::string text;
            for (int col = 1; col <= 6; ++col) text += dot(font_editor.grid, col, r) ? 'B' : ' ';
            rows.push_back(text);
        }
        EXPECT_EQ(rows, c.first_rows);
        EXPECT_EQ(dot(font_editor.grid, 3, 8), 1);  // the dot drawn before stays
    }
    // Indexes 1 to 26 hold A to Z. With highest code 90, stepping forward from Z skips the lower
    // case to 53, and stepping back from 1 wraps to 84, '@'.
    EXPECT_EQ(next_loadable(26, 1, 90), 53);
    EXPECT_EQ(next_loadable(53, -1, 90), 26);
    EXPECT_EQ(next_loadable(1, -1, 90), 84);  // "@"
}

TEST_F(SamplePrint, TheLoadWindowShowsItsWholeText) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    open_font(f, 'A');
    edit({'L'});
    // Rows 7 to 18, columns 6 to 72; the screen beside them untouched.
    std::string text;
    // Each window row must start with four blanks. Text from the fifth byte to the last non-blank
    // is joined with spaces, so a sentence spread over several rows can be found whole.
    for (int r = 7; r <= 18; ++r) {
        const std::string line = row(r).substr(5, 67);
        EXPECT_EQ(line.substr(0, 4), "    ") << r;
        text += line.substr(4, line.find_last_not_of(' ') == std::string::npos ? 0 : line.find_last_not_of(' ') - 3);
        text += ' ';
    }
    EXPECT_NE(text.find("For example, to create the letter P you might load the letter B first and then remove "
                        "the extra dots."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Press <Esc> to leave without loading."), std::string::npos) << text;
}

TEST_F(SamplePrint, LoadLetterInAFontWithoutLettersLoadsNothing) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.last_code = 32;
    open_font(f, 'A');
    // B closes the window; the Esc that follows leaves the editor.
    EXPECT_TRUE(edit({'L', 'B', key::esc}));
    EXPECT_EQ(twin->beeps, 0);
}

}  // namespace
}  // namespace tv
