// How long the print set-up takes to build and show its file lists for a
// folder of many files: 10,000 print files and 10,000 fonts (or the count
// given), built as the main menu builds them and drawn in their boxes.
//   build/torvel-bench-file-lists [COUNT]
// The folder is made under /tmp and removed at the end. The figure to
// keep under 0.2 s is "lists built and shown".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/settings.h"
#include "platform/headless.h"
#include "ui/file_picker.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    char pattern[] = "/tmp/torvel-bench-lists-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::filesystem::current_path(folder);
    for (int i = count - 1; i >= 0; --i) {  // made in reverse, as a folder may list them
        char name[16];
        std::snprintf(name, sizeof name, "F%05d", i);
        std::ofstream(std::string(name) + ".PRN") << "x";
        std::ofstream(std::string(name) + ".FNT") << "x";
    }
    ::setenv("TORVEL_FONTS", folder.c_str(), 1);
    tv::use_headless();
    tv::apply_defaults();
    tv::settings.default_font = "F09999";
    tv::settings.data_directory.clear();

    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        tv::build_font_list(tv::font_box.rows);
        tv::build_print_file_list();
        tv::show_list_box(tv::ui_state.print_file_list, tv::print_file_box);
        tv::restore_area();
        tv::show_list_box(tv::ui_state.font_list, tv::font_box);
        tv::restore_area();
        best = std::min(best, seconds_since(start));
    }
    std::printf("%d print files and %d fonts: lists built and shown in %.4f s (best of 5)\n",
                static_cast<int>(tv::ui_state.print_file_list.names.size()),
                static_cast<int>(tv::ui_state.font_list.names.size()), best);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return 0;
}
