// The print set-up screens driven through the headless twin: a folder with
// two fonts and two print files, the lists built as the main menu builds
// them, distinct colour roles, and scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "printerport/capture_printer.h"
#include "printing/font_file.h"
#include "printing/page_composition.h"
#include "printsetup/setup_forms.h"
#include "printsetup/print_setup_state.h"
#include "support/environment_guard.h"
#include "support/font_fixture.h"
#include "support/installed_fonts.h"
#include "support/temp_dir.h"
#include "terminal/headless.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "terminal/terminal_state.h"
#include "ui/field_editor.h"
#include "ui/file_picker.h"
#include "ui/ui_state.h"

namespace tvtest {

constexpr std::uint8_t background = 0x30;
constexpr std::uint8_t menu = 0x17;
constexpr std::uint8_t message = 0x4F;
constexpr std::uint8_t cursor = 0x2E;
constexpr std::uint8_t heading = 0x70;
constexpr std::uint8_t shadow = 0x08;

// A font whose letters are all one dot wide: T has 15 rows per letter
// (12 + 3) and spacing 1; WIDE 20 rows (16 + 4) and spacing 2.
inline void write_font(const std::string& file, int cap_height, int spacing, int descender) {
    FontPicture f{cap_height, 5, spacing, 8, descender};
    for (int c = 33; c <= 126; ++c) f.letters[c] = {"BBBBB", "B", "B   B"};
    write_file(file, font_bytes(f));
}

// Key codes of typed text.
inline std::vector<int> typed(const std::string& text) { return {text.begin(), text.end()}; }

struct SetupFixture : ::testing::Test {
    TempDir dir;
    InstalledFonts installed{dir.path};
    tv::HeadlessBackend* twin = nullptr;

    void SetUp() override {
        twin = &tv::use_headless();
        tv::apply_defaults();
        tv::Settings& s = tv::settings;
        s.slow = s.snow = s.mono = false;
        s.sound = true;
        s.colours.background = background;
        s.colours.menu = menu;
        s.colours.message = message;
        s.colours.cursor = cursor;
        s.colours.heading = heading;
        s.colours.shadow = shadow;
        tv::ui_state.colours = tv::ui_colours_of(s);
        s.default_font = "T";
        s.print_file.clear();
        s.data_directory.clear();
        s.printer_init.clear();
        s.printer_term.clear();
        s.go_mode = false;
        s.strip_high_bit = false;
        write_font("T.FNT", 12, 1, 3);
        write_font("WIDE.FNT", 16, 2, 4);
        write_file("R.PRN", "HELLO\r\nWORLD\r\n");
        write_file("S.PRN", "ABC\r\n");
        build_lists();
        tv::print_setup_state.font_dims = tv::FontDims{0, 0, 0, 0, 0};
        tv::empty_letter_cache();
    }
    static void build_lists() {
        tv::build_font_list(5);
        tv::build_print_file_list();
    }

    void script(std::initializer_list<std::vector<int>> parts) {
        for (const auto& part : parts) twin->keys.insert(twin->keys.end(), part.begin(), part.end());
    }

    // Runs a screen on the scripted keys: where it leads, or nothing when
    // it was still waiting for a key as the script ran out (the screen is
    // then left as the user would see it).
    static std::optional<tv::SetupStep> run(tv::SetupStep (*screen)()) {
        try {
            return screen();
        } catch (const tv::KeysRanOut&) {
            return std::nullopt;
        }
    }

    static std::string text_at(int row, int col, int length) {
        return tv::screen_row_text(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
    }
    static std::pair<int, int> cursor_at() {
        return {tv::terminal_state.screen.cursor_row, tv::terminal_state.screen.cursor_col};
    }
    static std::uint8_t char_at(int row, int col) { return tv::terminal_state.screen.cells[row - 1][col - 1].ch; }
};

}  // namespace tvtest
