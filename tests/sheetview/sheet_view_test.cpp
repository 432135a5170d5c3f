// The sheet view driven through the headless twin: the job composed as it
// would print, shown sheet by sheet as the keys ask, each picture the
// sheet's own dots at the zoom and place its status line names, and nothing
// sent to the printer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/settings.h"
#include "preview/braille.h"
#include "preview/escp.h"
#include "printerport/capture_printer.h"
#include "printing/print_run.h"
#include "sheetview/sheet_drawing.h"
#include "sheetview/sheet_view.h"
#include "sheetview/sheet_view_state.h"
#include "support/batch_print.h"
#include "support/environment_guard.h"
#include "support/font_fixture.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"
#include "terminal/keys.h"

namespace {

using tv::preview::DotGrid;

struct SheetView : ::testing::Test {
    tvtest::TempDir dir;
    tvtest::EnvironmentGuard kind{"TORVEL_VIEW", std::string("braille")};
    tv::HeadlessBackend* twin = nullptr;
    tv::CapturePrinter* printer = nullptr;

    void SetUp() override {
        twin = &tv::use_headless();
        printer = &tv::use_capture_printer();
        tvtest::use_batch_print_settings();
        tvtest::FontPicture f{12, 5, 1, 8, 3};
        for (int c = 33; c <= 126; ++c) f.letters[c] = {"BBBBB", "B", "B B B"};
        tvtest::write_file("T.FNT", tvtest::font_bytes(f));
        // Three pages, each its own sheet.
        tvtest::write_file("R.PRN", "FIRST PAGE\r\nAB\f SECOND\r\n\fTHIRD PAGE ENDS\r\n");
    }

    // The sheets of the job as the printer would print it, through the
    // same interpreter.
    std::vector<DotGrid> printed_sheets() {
        const tv::PrintResult result = tv::print_without_prompt();
        EXPECT_EQ(result.outcome, tv::PrintOutcome::printed);
        std::vector<DotGrid> sheets;
        auto p = tv::preview::make_printer(
            8.5, 11,
            [&sheets](tv::preview::Sheet&& s) {
                sheets.push_back(tv::preview::dot_grid(s.dots, 8.5 * 1440, 11 * 216));
            },
            tv::preview::Strikes::listed);
        tv::preview::feed_printer(p, printer->bytes.data(), printer->bytes.size());
        tv::preview::finish_printer(p);
        return sheets;
    }

    std::vector<std::string> statuses() const {
        std::vector<std::string> out;
        for (const auto& p : twin->pictures) out.push_back(p.status.substr(0, p.status.find("  ")));
        return out;
    }
};

// The picture braille of a sheet at 1:1 from the top left corner.
std::vector<std::u32string> one_to_one(const DotGrid& sheet, std::int32_t left, std::int32_t top) {
    return tv::view::braille_rows(tv::view::zoomed(sheet, {1, false}, left, top, 160, 96));
}

TEST_F(SheetView, KeysStepThroughTheSheetsComposedAsNeededAndNothingIsPrinted) {
    twin->keys = {tv::key::pgdn, tv::key::pgdn, tv::key::pgdn, tv::key::pgup,
                  tv::key::home, tv::key::end,  '1',           tv::key::esc};
    tv::run_sheet_view();
    EXPECT_TRUE(printer->bytes.empty()) << "the view sends nothing to the printer";
    EXPECT_FALSE(twin->picture_up);
    // Until composing reaches the end the count is what is known, with "+".
    // The third PgDn finds the end of the job: the third sheet was the last.
    EXPECT_EQ(statuses(),
              (std::vector<std::string>{" Sheet 1 of 1+", " Sheet 2 of 2+", " Sheet 3 of 3+", " Sheet 3 of 3",
                                        " Sheet 2 of 3", " Sheet 1 of 3", " Sheet 3 of 3", " Sheet 3 of 3"}));
    for (const auto& p : twin->pictures) {
        EXPECT_LE(p.status.size(), 80u);
        EXPECT_EQ(p.status.substr(p.status.size() - 5), "t Esc") << "the way out is named: " << p.status;
    }

    const std::vector<DotGrid> sheets = printed_sheets();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(twin->pictures.back().rows, one_to_one(sheets[2], 0, 0));
    EXPECT_NE(twin->pictures.back().status.find("1:1"), std::string::npos);
}

TEST_F(SheetView, AnEarlierSheetLetGoIsComposedAnewTheSame) {
    tv::sheet_view_state.held_limit = 1;  // only the sheet in view is held
    twin->keys = {'1', tv::key::pgdn, tv::key::pgdn, tv::key::pgup, tv::key::pgup, tv::key::esc};
    tv::run_sheet_view();
    const std::vector<DotGrid> sheets = printed_sheets();
    ASSERT_EQ(sheets.size(), 3u);
    ASSERT_EQ(twin->pictures.size(), 6u);
    EXPECT_EQ(twin->pictures[4].rows, one_to_one(sheets[1], 0, 0));
    EXPECT_EQ(twin->pictures[5].rows, one_to_one(sheets[0], 0, 0));
    EXPECT_EQ(twin->pictures[5].status.substr(0, 14), " Sheet 1 of 3+");
}

TEST_F(SheetView, PanningAndTurningShowThatPartOfTheSheet) {
    twin->keys = {'1', tv::key::right, tv::key::down, 't', tv::key::esc};
    tv::run_sheet_view();
    const std::vector<DotGrid> sheets = printed_sheets();
    ASSERT_EQ(twin->pictures.size(), 5u);
    // A quarter of the view each: 40 dots across, 24 down.
    EXPECT_EQ(twin->pictures[2].rows, one_to_one(sheets[0], 40, 0));
    EXPECT_EQ(twin->pictures[3].rows, one_to_one(sheets[0], 40, 24));
    EXPECT_EQ(twin->pictures[4].rows, one_to_one(tv::preview::turned(sheets[0]), 0, 0));
}

TEST_F(SheetView, ZoomStepsFromTheWholeSheetToTwoToOne) {
    twin->keys = {'-', '+', '1', '+', '+', '0', tv::key::esc};
    tv::run_sheet_view();
    std::vector<std::string> zooms;
    for (const auto& p : twin->pictures) {
        const std::size_t at = p.status.find("  ") + 2;
        zooms.push_back(p.status.substr(at, p.status.find("  ", at) - at));
    }
    // 8.5 x 11 inches: 1020 by 792 dots in 160 by 96 cell dots, 1:9 fits.
    EXPECT_EQ(zooms, (std::vector<std::string>{"whole 1:9", "whole 1:9", "1:8", "1:1", "2:1", "2:1", "whole 1:9"}));
}

TEST_F(SheetView, AResizeDrawsAgainAtTheNewSize) {
    twin->keys = {tv::headless_action, tv::key::esc};
    twin->action = [this] {
        twin->size.cols = 100;
        twin->size.rows = 30;
        ++twin->size.generation;
    };
    tv::run_sheet_view();
    ASSERT_GE(twin->pictures.size(), 2u);
    EXPECT_EQ(twin->pictures.back().rows.size(), 29u);
    EXPECT_EQ(twin->pictures.back().rows[0].size(), 100u);
}

TEST(PictureKind, ChosenByTheVariableTheTerminalAndItsAnswer) {
    const auto yes = [] { return true; };
    const auto no = [] { return false; };
    EXPECT_EQ(tv::choose_picture_kind("sixel", "linux", false, no), tv::PictureKind::sixel);
    EXPECT_EQ(tv::choose_picture_kind("blocks", "xterm", true, yes), tv::PictureKind::blocks);
    EXPECT_EQ(tv::choose_picture_kind("braille", "linux", true, yes), tv::PictureKind::braille);
    EXPECT_EQ(tv::choose_picture_kind("", "linux", true, yes), tv::PictureKind::blocks);
    EXPECT_EQ(tv::choose_picture_kind("", "xterm", false, yes), tv::PictureKind::blocks);
    EXPECT_EQ(tv::choose_picture_kind("", "xterm", true, yes), tv::PictureKind::sixel);
    EXPECT_EQ(tv::choose_picture_kind("", "tmux-256color", true, no), tv::PictureKind::braille);
    EXPECT_TRUE(tv::device_attributes_name_sixel("\x1b[?62;4;22c"));
    EXPECT_TRUE(tv::device_attributes_name_sixel("\x1b[?63;1;2;4c"));
    EXPECT_FALSE(tv::device_attributes_name_sixel("\x1b[?4;2c"));  // 4 is the class here
    EXPECT_FALSE(tv::device_attributes_name_sixel("\x1b[?62;14;22c"));
    EXPECT_FALSE(tv::device_attributes_name_sixel(""));
}

}  // namespace
