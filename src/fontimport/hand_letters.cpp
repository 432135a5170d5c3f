/*
 * Reads a text of hand-drawn letters into a map from code to Grid, line by line. A code line adds
 * a blank grid of the given dimensions, and the lines after it fill its rows. `letter` and
 * `rows_read` carry the letter under way from line to line. Any departure from the form throws
 * ImportError naming the 1-based line.
 */
#include "fontimport/hand_letters.h"

#include <sstream>
#include <vector>

#include "files/path_read.h"

namespace tvfont {

std::map<int, Grid> parse_hand_letters(const std::string& text, const FontDims& dims) {
    std::map<int, Grid> letters;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) { throw ImportError("line " + std::to_string(number) + ": " + why); };
    Grid* letter = nullptr;
    int rows_read = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // While a letter lacks rows each line is a row, tested before the comment rule, so a row
        // starting with "#" is read as dots.
        if (letter && rows_read < letter_rows(dims)) {
            if (static_cast<int>(line.size()) != letter_cells(dims) ||
                line.find_first_not_of(".#") != std::string::npos)
                fail("a row of " + std::to_string(letter_cells(dims)) + " characters \"#\" or \".\" was expected");
            for (int c = 0; c < letter_cells(dims); ++c)
                (*letter)[static_cast<std::size_t>(rows_read)][static_cast<std::size_t>(c)] =
                    line[static_cast<std::size_t>(c)] == '#';
            ++rows_read;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::size_t used = 0;
        int code = 0;
        try {
            // stoi takes an optional sign and fails on text without a leading number or on one
            // beyond an int.
            code = std::stoi(line, &used);
        } catch (const std::exception&) {
            fail("a letter's code was expected");
        }
        // "65 A" is accepted, "65A" is not.
        if (used != line.size() && line[used] != ' ') fail("a letter's code was expected");
        if (code < 33 || code > 254) fail("the code " + std::to_string(code) + " is not 33 to 254");
        if (letters.count(code)) fail("the letter " + std::to_string(code) + " is drawn twice");
        // The pointer stays valid: adding later letters to a std::map moves no element.
        letter = &letters.emplace(code, blank_grid(dims)).first->second;
        rows_read = 0;
    }
    // The text ended in the middle of a letter.
    if (letter && rows_read < letter_rows(dims))
        fail("the last letter has " + std::to_string(rows_read) + " of its " + std::to_string(letter_rows(dims)) +
             " rows");
    return letters;
}

std::map<int, Grid> read_hand_letters(const std::string& path, const FontDims& dims) {
    std::vector<unsigned char> text;
    if (tv::read_regular_file(path, max_source_bytes, text) != 0) throw ImportError("cannot be read");
    return parse_hand_letters(std::string(text.begin(), text.end()), dims);
}

}  // namespace tvfont
