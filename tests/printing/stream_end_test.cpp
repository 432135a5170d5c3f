// A job that fails once printing has begun: the queued commands go out
// whole, the sheet under way is fed out and the job's closing codes follow,
// unless the printer itself is what failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "printing/printer_sending.h"
#include "printing/printing_state.h"
#include "printing/stream_end.h"
#include "support/font_fixture.h"
#include "support/stream_parse.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"

namespace {

struct StreamEnd : ::testing::Test {
    tvtest::TempDir dir;
    tv::CapturePrinter* printer = nullptr;

    void SetUp() override {
        tv::use_headless();
        printer = &tv::use_capture_printer();
        tv::apply_defaults();
        tv::empty_letter_cache();
        tv::printing_state.paper_position = 0;
        tvtest::FontPicture f{12, 5, 1, 8, 3};
        f.letters['W'] = std::vector<std::string>(15, "BBBBB");
        tvtest::write_file("T.FNT", tvtest::font_bytes(f));
        tv::open_letters(tv::font_path("T"), *tv::read_font_dimensions("T"));
        tv::compute_job_geometry();
        tv::printer_begin_job();
    }
    void TearDown() override { tv::close_font(); }

    // Prints the first `positions` letters of a page of long lines, as a
    // job does before it fails in the middle of a sheet.
    void print_part_of_a_page(int positions) {
        const std::vector<std::string> lines(3, std::string(200, 'W'));
        tv::move_to_left_margin();
        for (int i = 1; i <= positions; ++i) tv::print_position(lines, i, nullptr, nullptr);
    }

    std::string stream() {
        tv::flush_printer();
        return std::string(printer->bytes.begin(), printer->bytes.end());
    }
};

TEST_F(StreamEnd, TheSheetUnderWayIsFedOutAndTheJobEnds) {
    for (const int positions : {3, 200}) {  // on the first sheet, and past it
        printer->bytes.clear();
        print_part_of_a_page(positions);
        ASSERT_NE(tv::printing_state.paper_position, 0);
        const long sheets_before = tv::printing_state.sheets_fed;
        tv::end_stream_after_failure();
        const std::string out = stream();
        EXPECT_EQ(tvtest::total_feed(tvtest::parse_stream(out)) % tv::printing_state.job.paper_height, 0) << positions;
        EXPECT_EQ(tv::printing_state.paper_position, 0);
        EXPECT_EQ(tv::printing_state.sheets_fed - sheets_before, positions == 3 ? 1 : 2) << positions;
        EXPECT_EQ(out.substr(out.size() - 4),
                  "\x1b"
                  "2\x1b"
                  "2");
    }
}

TEST_F(StreamEnd, APrinterThatRefusedGetsNothingMore) {
    print_part_of_a_page(3);
    tv::flush_printer();
    const std::size_t sent = printer->bytes.size();
    printer->refusal = "Broken pipe";
    tv::end_stream_after_failure();
    EXPECT_EQ(printer->bytes.size(), sent);
}

}  // namespace
