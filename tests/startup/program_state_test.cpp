// One test leaves every room's state behind, the next must not see any of
// it. Meaningful when both run in one process, as the whole binary runs
// them (ProgramState.NoRoomCarriesOverInOneProcess in CMakeLists.txt).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "fontedit/font_editor_state.h"
#include "printing/font_file.h"
#include "printing/printing_state.h"
#include "printsetup/print_setup_state.h"
#include "startup/startup_state.h"
#include "support/environment_guard.h"
#include "support/font_fixture.h"
#include "support/temp_dir.h"
#include "ui/ui_state.h"

namespace {

// Names a printer, then fails before the end of the test.
void name_a_printer_and_fail() {
    // FAIL returns from this function at once, so the guard goes out of scope on that early return
    // with the printer still named; the next test expects the variable to be gone.
    const tvtest::EnvironmentGuard printer("TORVEL_PRINTER", "/nowhere/printer.prn");
    FAIL() << "stopped with the printer named";
}

TEST(ProgramStateReset, AnEarlierTestLeavesEveryRoomsState) {
    // EXPECT_FATAL_FAILURE takes in the failure, so this test still passes, and it checks that the
    // failure's message holds the given text.
    EXPECT_FATAL_FAILURE(name_a_printer_and_fail(), "stopped with the printer named");

    // A font left open, and a job stopped part way.
    tvtest::TempDir dir;
    // A font file with these dimensions is written and opened, and it is left open, so the next
    // test can check that the printing state holds no open descriptor.
    tvtest::write_file("T.FNT", tvtest::font_bytes({12, 5, 1, 8, 3}));
    tv::open_letters("T.FNT", *tv::font_dimensions_at("T.FNT"));
    tv::PrintingState& printing = tv::printing_state;
    // Each value set here differs from a fresh run's, so the next test can tell whether it was put
    // back.
    printing.job.lines = 40;
    printing.paper_position = 500;
    printing.sheets_fed = 3;
    printing.run = {.page_number = 7, .pages_printed = 5, .stop_requested = true};
    printing.sheet_overrun = {.lines = 2, .longest = 90, .early = 1, .pages = true};
    printing.text_reading.line_number = 12;
    printing.page_selection.ranges = {{2, 3}};
    printing.page_buffer.has_held_over = true;

    // A fresh run has the letter index at 1, not 0, which makes 9 a change the next test can see.
    tv::font_editor.editing.letter_index = 9;
    tv::font_editor.editing.continuous_draw = true;
    tv::font_editor.grid.w = 6;
    tv::font_editor.grid.dots.assign(6, 1);
    tv::font_editor.diagram_shown = true;
    tv::print_setup_state.font_dims = {12, 5, 1, 8, 3};
    tv::startup_state.setup_colours.edited[0] = 0x1F;
    tv::startup_state.setup_colours.menu_copy = 0x17;
    // A command tail with a print file and /GO, as a command line would give it.
    tv::startup_state.command_tail = "R.PRN /GO";
    tv::ui_state.insert_mode = true;
    tv::ui_state.saved_area.held = true;
    tv::ui_state.font_list.names = {"T       "};
}

TEST(ProgramStateReset, TheNextFindsEveryRoomAsAFreshRunHasIt) {
    // The printer variable that was named inside the guard must not be set here.
    EXPECT_EQ(std::getenv("TORVEL_PRINTER"), nullptr);

    const tv::PrintingState& printing = tv::printing_state;
    // -1 stands for no open font file, so the font opened in the earlier test must have been
    // closed.
    EXPECT_EQ(printing.open_font.file.fd, -1);
    EXPECT_EQ(printing.open_font.rows, 0);
    EXPECT_EQ(printing.job.lines, 0);
    EXPECT_EQ(printing.paper_position, 0);
    EXPECT_EQ(printing.sheets_fed, 0);
    EXPECT_EQ(printing.run.page_number, 0);
    EXPECT_EQ(printing.run.pages_printed, 0);
    EXPECT_FALSE(printing.run.stop_requested);
    EXPECT_EQ(printing.sheet_overrun.lines, 0);
    EXPECT_EQ(printing.sheet_overrun.early, 0);
    EXPECT_FALSE(printing.sheet_overrun.pages);
    EXPECT_EQ(printing.text_reading.line_number, 0);
    EXPECT_TRUE(printing.page_selection.ranges.empty());
    EXPECT_FALSE(printing.page_buffer.has_held_over);

    // The font editor's letter index starts at 1; every other value checked here starts at zero,
    // false or empty.
    EXPECT_EQ(tv::font_editor.editing.letter_index, 1);
    EXPECT_FALSE(tv::font_editor.editing.continuous_draw);
    EXPECT_EQ(tv::font_editor.grid.w, 0);
    EXPECT_TRUE(tv::font_editor.grid.dots.empty());
    EXPECT_FALSE(tv::font_editor.diagram_shown);
    EXPECT_EQ(tv::print_setup_state.font_dims.cap_height, 0);
    EXPECT_EQ(tv::startup_state.setup_colours.edited[0], 0);
    EXPECT_EQ(tv::startup_state.setup_colours.menu_copy, 0);
    EXPECT_EQ(tv::startup_state.command_tail, "");
    EXPECT_FALSE(tv::ui_state.insert_mode);
    EXPECT_FALSE(tv::ui_state.saved_area.held);
    EXPECT_TRUE(tv::ui_state.font_list.names.empty());
}

}  // namespace
