// The backend of batch use, when standard input or output is not a
// terminal: nothing is shown and nobody presses keys. Keys read as none, so
// that a print run is never interrupted, except that a wait for a key takes
// Esc, so that a prompt gives up instead of waiting for ever.
#include <chrono>
#include <cstdio>
#include <string>

#include "backend.h"
#include "cp437.h"
#include "run_mode.h"

namespace tv {

namespace {

struct BatchBackend : Backend {
    bool esc_due = false;

    void present(const Screen&) override {}
    int read_key() override {
        if (!esc_due) return 0;
        esc_due = false;
        return 27;
    }
    void wait_for_input(int) override { esc_due = true; }
    void bell() override {}
    std::int64_t now_ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void note(std::string_view line) override {
        std::string out = cp437_to_utf8(line);
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
        std::fflush(stderr);
    }
    bool interactive() const override { return false; }
};

BatchBackend batch;

}  // namespace

void install_batch_backend() {
    batch = BatchBackend{};
    set_backend(&batch);
}

}  // namespace tv
