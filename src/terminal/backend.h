// The interface between the screen model and the outside world: a real
// terminal (ncurses), batch use without a terminal, or the headless twin
// that tests drive.
#pragma once

#include <string_view>

#include "terminal/picture.h"

namespace tv {

struct Screen;

struct Backend {
    virtual ~Backend() = default;
    // Brings the outside view up to date with the model.
    virtual void present(const Screen& screen) = 0;
    // A waiting key code (already mapped to the program's key codes, before
    // the Ctrl-Q rule), 0 when none; never blocks.
    virtual int read_key() = 0;
    // Blocks until input may be waiting or `ms` milliseconds have passed.
    virtual void wait_for_input(int ms) = 0;
    virtual void bell() = 0;
    // A message that a window or the top line shows, as one plain line.
    // Only batch use (no terminal) prints these; screens show them already.
    virtual void note(std::string_view line) = 0;
    // True when a person can see the screen and press keys.
    virtual bool interactive() const = 0;
    // The picture surface (picture.h); without a terminal nothing is drawn.
    virtual TerminalSize terminal_size() { return {}; }
    virtual void show_picture(const Picture&) {}
    virtual void end_picture() {}
    virtual bool locale_is_utf8() const { return true; }
    // Asks the terminal whether it draws sixel graphics (once).
    virtual bool draws_sixel() { return false; }
};

// A backend where nothing is shown and nobody presses keys: keys read as
// none, except that a wait for a key takes Esc, so that a prompt gives way
// instead of waiting for ever; notes are dropped. The stand-in when no
// backend is set, and the base of batch use.
struct QuietBackend : Backend {
    bool esc_due = false;

    void present(const Screen&) override {}
    int read_key() override;
    void wait_for_input(int) override { esc_due = true; }
    void bell() override {}
    void note(std::string_view) override {}
    bool interactive() const override { return false; }
};

// The backend in use; set by main or by a test.
Backend& backend();
void set_backend(Backend* b);

}  // namespace tv
