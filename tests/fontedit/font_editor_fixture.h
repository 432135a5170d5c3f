// A folder of its own for each font editor test, the headless twin, the
// default settings and colours, and an installed-fonts folder the test
// controls; helpers to script keys and read fonts back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/settings.h"
#include "fontedit/font_editing.h"
#include "fontedit/font_editor_state.h"
#include "platform/file_writes.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/program_error.h"
#include "platform/screen.h"
#include "printing/font_file.h"
#include "support/environment_guard.h"
#include "support/font_fixture.h"
#include "support/temp_dir.h"
#include "ui/field_editor.h"
#include "ui/ui_state.h"

namespace tv {

inline std::vector<int> typed(const std::string& text) {
    std::vector<int> keys;
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    return keys;
}

// A value typed into a cleared field, ended by `end`.
inline std::vector<int> value(const std::string& text, int end = key::enter) {
    std::vector<int> keys{key::ctrl_y};
    for (int k : typed(text)) keys.push_back(k);
    keys.push_back(end);
    return keys;
}

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FontEditorTest : ::testing::Test {
    tvtest::TempDir dir;
    std::filesystem::path installed = dir.path / "installed";
    tvtest::EnvironmentGuard fonts{"TORVEL_FONTS", installed.string()};
    HeadlessBackend* twin = nullptr;

    void SetUp() override {
        twin = &use_headless();
        std::filesystem::create_directory(installed);
        settings = Settings{};
        apply_defaults();
        apply_colour_defaults();
        ui_state.colours = ui_colours_of(settings);
        write_budget = -1;
        release_font();
        font_editor.editing = FontEditing{};
    }
    void TearDown() override {
        write_budget = -1;
        release_font();
    }

    // Runs `screen` with the keys until it returns (true) or the script
    // runs out while it waits for a key (false).
    template <typename F>
    bool run(std::vector<int> keys, F screen) {
        twin->keys.assign(keys.begin(), keys.end());
        try {
            screen();
            return true;
        } catch (const tv::KeysRanOut&) {
            return false;
        }
    }

    // The code of the ProgramError that `screen` ends in with the keys; 0
    // when it ends otherwise.
    template <typename F>
    int error_code(std::vector<int> keys, F screen) {
        twin->keys.assign(keys.begin(), keys.end());
        try {
            screen();
        } catch (const ProgramError& e) {
            return e.code;
        } catch (const tv::KeysRanOut&) {}
        return 0;
    }

    static std::string row(int r) { return screen_row_text(r); }

    // A font file of the given dimensions with letters drawn from pictures.
    static void write_font(const std::string& name, tvtest::FontPicture f) {
        tvtest::write_file(name, tvtest::font_bytes(f));
    }
    static std::string file(const std::string& name) { return tvtest::read_file(name); }

    // Record `n` (1-based) of a font file's bytes.
    static std::string record(const std::string& bytes, const FontDims& d, int n) {
        const std::size_t l = static_cast<std::size_t>(record_length(d));
        return bytes.substr((static_cast<std::size_t>(n) - 1) * l, l);
    }
    // The picture of a record: one text per row, "B" or blank per cell.
    static std::vector<std::string> picture(const std::string& rec, const FontDims& d) {
        std::vector<std::string> rows;
        const int w = letter_cells(d);
        for (int r = 0; r < letter_rows(d); ++r)
            rows.push_back(rec.substr(static_cast<std::size_t>(r * (w + 2)), static_cast<std::size_t>(w)));
        return rows;
    }
};

}  // namespace tv
