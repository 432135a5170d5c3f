// Measured by hand (bench/README.md): the sheet view of a listing of LINES
// lines (5,000 unless given), in each kind of picture: the time from the
// key that opens the view to its first picture and from each later key to
// its picture, the bytes of a full picture, and the peak memory.
//   torvel-bench-sheet-view FONT.FNT [LINES]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "printerport/capture_printer.h"
#include "sheetview/sheet_view.h"
#include "sheetview/sheet_view_state.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "ui/ui_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// A headless backend that times each picture from the last key that produced it: a nonzero key
// restarts key_time, and each picture shown appends its milliseconds since that key and its byte
// count before the base class handles it, so ms and bytes always grow together.
struct TimedTwin : tv::HeadlessBackend {
    Clock::time_point key_time = Clock::now();
    std::vector<double> ms;
    std::vector<std::size_t> bytes;
    int read_key() override {
        const int k = tv::HeadlessBackend::read_key();
        // A read of 0 leaves the clock on the last real key.
        if (k != 0) key_time = Clock::now();
        return k;
    }
    void show_picture(const tv::Picture& p) override {
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - key_time).count());
        // The picture's size as UTF-8: rows count 1, 2 or 3 bytes a character by code point, so a
        // braille cell such as U+2800 counts 3 and an ASCII letter 1.
        std::size_t n = p.sixel.size() + p.status.size();
        for (const auto& row : p.rows)
            for (const char32_t c : row) n += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        bytes.push_back(n);
        tv::HeadlessBackend::show_picture(p);
    }
};

void write_listing(int lines) {
    std::ofstream out("LISTING.PRN", std::ios::binary);
    for (int i = 1; i <= lines; ++i) {
        out << i;
        for (int w = 0; w < 12; ++w) out << " word" << (i * 7 + w) % 97;
        out << "\r\n";
    }
}

void run(const char* kind, tv::TerminalSize size, const std::vector<int>& keys, const char* names) {
    ::setenv("TORVEL_VIEW", kind, 1);
    // Static, so every run uses the same object; assigning a fresh TimedTwin drops the previous
    // kind's figures and restarts key_time, so the first picture is timed from here.
    static TimedTwin twin;
    twin = TimedTwin{};
    twin.size = size;
    twin.keys.assign(keys.begin(), keys.end());
    tv::set_backend(&twin);
    // Runs until the key list is spent; each list given here ends with esc.
    tv::run_sheet_view();
    std::printf("%-8s %dx%d cells (cell %dx%d px); keys %s\n", kind, size.cols, size.rows, size.cell_width,
                size.cell_height, names);
    for (std::size_t i = 0; i < twin.ms.size(); ++i)
        std::printf("  picture %2zu: %8.1f ms after its key, %7zu bytes\n", i + 1, twin.ms[i], twin.bytes[i]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: torvel-bench-sheet-view FONT.FNT [LINES]\n", stderr);
        return 2;
    }
    const std::filesystem::path font = std::filesystem::absolute(argv[1]);
    const int lines = argc > 2 ? std::atoi(argv[2]) : 5000;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "torvel-bench-view";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    // Copied under the name that default_font is set to below.
    std::filesystem::copy_file(font, "BENCH.FNT", std::filesystem::copy_options::overwrite_existing);
    write_listing(lines);

    tv::use_capture_printer();
    // Settings are reset and their defaults applied before the job's own values are set, so those
    // values are not overwritten. The interface colours are taken after the colour defaults.
    tv::settings = tv::Settings{};
    tv::apply_defaults();
    tv::settings.printer_init.clear();
    tv::settings.printer_term.clear();
    tv::apply_colour_defaults();
    tv::ui_state.colours = tv::ui_colours_of(tv::settings);
    tv::settings.default_font = "BENCH";
    tv::settings.print_file = "LISTING.PRN";
    tv::settings.paper_width = "14.8";
    tv::settings.paper_height = "11";
    tv::settings.go_mode = true;

    using namespace tv::key;
    // Only the braille view gets the long walk; the blocks and sixel runs only open the view and
    // press 1.
    const std::vector<int> walk = {pgdn, pgdn, '1', right, down, '+', 't', '0', end, pgup, home, esc};
    const char* walk_names = "(open) PgDn PgDn 1 Right Down + t 0 End PgUp Home";
    run("braille", {25, 80, 0, 0, 0}, walk, walk_names);
    run("blocks", {25, 80, 0, 0, 0}, {'1', esc}, "(open) 1");
    run("sixel", {25, 80, 10, 20, 0}, {'1', esc}, "(open) 1");

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    std::printf("peak memory (maximum resident set): %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    // Leaves the work folder before removing it.
    std::filesystem::current_path("/");
    std::filesystem::remove_all(work);
    return 0;
}
