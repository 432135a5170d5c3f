// What the tests of the vector PDF share: a stream and its paper, the dots
// the printer strikes on each sheet of it with the PDF drawn beside them
// (with the text sent beside the stream, when the fixture has it),
// and the program's own print of a text as the printer receives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "preview/escp.h"
#include "preview/preview.h"
#include "printerport/capture_printer.h"
#include "printerport/printer_port.h"
#include "printing/print_run.h"
#include "support/batch_print.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"

namespace tvtest {

using Bytes = std::vector<std::uint8_t>;

inline bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct StreamFixture {
    const char* name;
    Bytes stream;
    tv::preview::Paper paper;
    std::string text = {};  // sent beside the stream, laid over the letters
    tv::preview::Pins kind = tv::preview::Pins::nine;
};

// The dots of each sheet the printer strikes from `f`'s stream; the
// vector PDF of the stream is written as OUT.PDF in the current folder.
inline std::vector<std::vector<tv::preview::Dot>> sheet_dots_and_pdf(const StreamFixture& f) {
    using namespace tv::preview;
    std::vector<std::vector<Dot>> sheets;
    Printer p = make_printer(
        f.paper.width_in, f.paper.height_in, [&](Sheet&& s) { sheets.push_back(std::move(s.dots)); }, Strikes::listed,
        f.kind);
    feed_printer(p, f.stream.data(), f.stream.size());
    finish_printer(p);
    auto job = start(Format::pdf, "OUT.PDF", f.paper, {}, f.kind);
    feed_text(*job, reinterpret_cast<const std::uint8_t*>(f.text.data()), f.text.size());
    feed(*job, f.stream.data(), f.stream.size());
    finish(*job);
    return sheets;
}

// The program's print of `text` with the shipped font `font`, the batch
// settings changed by `adjust`, as the printer receives it.
inline Bytes printed(const std::string& text, const char* font, const std::function<void()>& adjust) {
    std::filesystem::copy_file(std::string(TORVEL_SOURCE_DIR) + "/fonts/" + font + ".FNT", "T.FNT",
                               std::filesystem::copy_options::overwrite_existing);
    tv::use_headless();
    auto& printer = tv::use_capture_printer();
    use_batch_print_settings();
    adjust();
    write_file("R.PRN", text);
    EXPECT_EQ(tv::print_without_prompt().outcome, tv::PrintOutcome::printed);
    return printer.bytes;
}

// The text the last print sent beside its stream, as the preview gets it.
inline std::string printed_text() { return static_cast<tv::CapturePrinter*>(tv::printer_sink())->text_records; }

}  // namespace tvtest
