// The headless twin of the terminal, for tests: keys come from a script,
// the clock moves only when the test moves it, the screen is read back as
// text and attributes, and beeps are counted. Its printer twin is
// printerport/capture_printer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "terminal/backend.h"

namespace tv {

// Thrown by the headless twin when the program waits for a key and the
// script holds none: the test ends there, and the screen shows where the
// program waited. Not a std::exception, so that no handler of the program
// takes it for a failure of its own.
struct KeysRanOut {};

// A code in the key script that is no key: the twin runs its `action`
// there (what another program does meanwhile) and reads on.
constexpr int headless_action = -100;

struct HeadlessBackend : Backend {
    std::deque<int> keys;  // key codes still to be read
    std::function<void()> action;
    int beeps = 0;
    int presents = 0;
    std::vector<std::string> notes;
    // The picture surface: the size the test gives (a new generation makes
    // a resize), every picture drawn and whether one is up.
    TerminalSize size{};
    std::vector<Picture> pictures;
    bool picture_up = false;

    void present(const Screen& screen) override;
    int read_key() override;
    // Advances the program's clock (a manual one, moved by the test too);
    // throws KeysRanOut when the script holds no key, so a test that
    // forgot a key fails instead of hanging.
    void wait_for_input(int ms) override;
    void bell() override;
    void note(std::string_view line) override;
    bool interactive() const override { return true; }
    TerminalSize terminal_size() override { return size; }
    void show_picture(const Picture& picture) override;
    void end_picture() override { picture_up = false; }
};

// Installs a fresh headless backend, a blank screen model and a manual
// clock standing at 0 (process/clock.h); returns the backend.
HeadlessBackend& use_headless();

// Row `row` (1-based) of the screen model as text (code page 437 bytes).
std::string screen_row_text(int row);
// Attribute at (row, col), 1-based.
std::uint8_t screen_attr(int row, int col);

}  // namespace tv
