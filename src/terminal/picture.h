// A picture over the whole terminal, beside the 80x25 screen model: rows of
// Unicode cells (braille, half blocks) or a sixel image, with a status line
// on the terminal's last row. While a picture is up the backend leaves the
// screen model undrawn; end_picture gives the terminal back to the model.
#pragma once

#include <string>
#include <vector>

namespace tv {

// How a picture is drawn on the terminal at hand.
enum class PictureKind {
    braille,  // Unicode braille, 2 by 4 dots a cell
    blocks,   // half blocks, 1 by 2 dots a cell (code page 437 has them)
    sixel,    // an image the terminal draws itself
};

// The terminal's size in cells and, where the terminal says it, in pixels
// of a cell (0 when unknown). `generation` changes whenever the size does.
struct TerminalSize {
    int rows = 25;
    int cols = 80;
    int cell_width = 0;
    int cell_height = 0;
    int generation = 0;
};

struct Picture {
    // Text kinds: the rows of cells from the top left, each at most the
    // terminal's width; rows not given are blank.
    std::vector<std::u32string> rows;
    // Sixel: the image's bytes (DCS to ST), drawn from the top left
    // corner; it never reaches the last row.
    std::string sixel;
    // The last row of the terminal, shown in reverse.
    std::string status;
};

TerminalSize terminal_size();
void show_picture(const Picture& picture);
// The screen model is shown again, whole.
void end_picture();

// The kind of picture for this terminal: TORVEL_VIEW (braille, blocks,
// sixel) when set; else half blocks on the Linux console (TERM=linux) or
// where the locale is not UTF-8; else sixel when the terminal's answer to
// the primary device attributes request holds 4; else braille.
PictureKind picture_kind();

// The same choice from what it rests on (for tests): the value of
// TORVEL_VIEW (empty when unset), TERM, whether the locale is UTF-8, and
// whether the terminal answers that it draws sixel (asked only when needed).
template <typename AsksSixel>
PictureKind choose_picture_kind(const std::string& forced, const std::string& term, bool utf8, AsksSixel&& asks) {
    if (forced == "braille") return PictureKind::braille;
    if (forced == "blocks") return PictureKind::blocks;
    if (forced == "sixel") return PictureKind::sixel;
    if (term == "linux" || !utf8) return PictureKind::blocks;
    return asks() ? PictureKind::sixel : PictureKind::braille;
}

// True when a primary device attributes answer ("ESC [ ? 62 ; 4 ; 22 c")
// names sixel graphics (attribute 4).
bool device_attributes_name_sixel(const std::string& answer);

}  // namespace tv
