#include "ui/long_message.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "ui/windows.h"
#include "ui/ui_state.h"

namespace tv {

namespace {

constexpr std::size_t text_width = 70;
// The most rows of text the window holds on the screen (with its frame
// rows, the key prompt and the shadow).
constexpr std::size_t text_rows = 18;
constexpr const char* key_prompt = "Press a key.";

// `text` broken into rows of at most `width` letters, at blanks where it
// can be (a path longer than a row is cut where the row ends).
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> rows;
    while (text.size() > width) {
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = width;
        rows.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    rows.emplace_back(text);
    return rows;
}

}  // namespace

void tell_in_rows(std::string_view utf8) {
    std::vector<std::string> rows = wrapped(utf8_to_cp437(utf8), text_width);
    if (rows.size() > text_rows) {
        rows.resize(text_rows);
        std::string& last = rows.back();
        last = last.substr(0, text_width - 3) + "...";
    }
    rows.emplace_back();
    rows.emplace_back(key_prompt);
    std::size_t widest = 0;
    for (const std::string& r : rows) widest = std::max(widest, r.size());
    const int width = static_cast<int>(widest) + 4;
    const int height = static_cast<int>(rows.size()) + 2;
    const int left = (80 - width) / 2 + 1;
    const int top = std::max(2, (25 - height) / 2);
    save_area(left, top, width + 1, height + 1);
    draw_box(top, left, width, height, ui_state.colours.message);
    for (std::size_t i = 0; i < rows.size(); ++i)
        write_at(top + 1 + static_cast<int>(i), left + 2, rows[i], ui_state.colours.message);
    hide_cursor();
    wait_key();
    restore_area();
}

}  // namespace tv
