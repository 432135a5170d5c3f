// The headless twin of the terminal and the printer, for tests: keys come
// from a script, the clock moves only when the test moves it, the screen is
// read back as text and attributes, beeps are counted, and printer bytes
// are captured with scripted failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "backend.h"
#include "printer_port.h"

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
    std::int64_t clock_ms = 0;  // moved by the test (and by waits)
    int beeps = 0;
    int presents = 0;
    std::vector<std::string> notes;

    void present(const Screen& screen) override;
    int read_key() override;
    // Advances the clock; throws KeysRanOut when the script holds no
    // key, so a test that forgot a key fails instead of hanging.
    void wait_for_input(int ms) override;
    void bell() override;
    std::int64_t now_ms() override;
    void note(std::string_view line) override;
    bool interactive() const override { return true; }
};

// Installs a fresh headless backend and a blank screen model; returns it.
HeadlessBackend& use_headless();

// Row `row` (1-based) of the screen model as text (code page 437 bytes).
std::string screen_row_text(int row);
// Attribute at (row, col), 1-based.
std::uint8_t screen_attr(int row, int col);

// A printer that captures bytes. `accept_limits` scripts failures: each
// entry is how many further bytes the printer takes before it stops
// responding once; after the list is used up it takes everything.
struct CapturePrinter : PrinterSink {
    std::vector<std::uint8_t> bytes;
    std::string text_records;  // the text printed, as the preview gets it
    std::deque<std::size_t> accept_limits;
    int jobs_begun = 0;
    int jobs_ended = 0;
    bool begin_job() override;
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override;
    std::string end_job() override;
    void text(const std::string& record) override { text_records += record; }
};

// Installs a capture printer as the destination; returns it.
CapturePrinter& use_capture_printer();

}  // namespace tv
