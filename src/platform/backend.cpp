// The backend in use. Without one (code run with no terminal and nothing
// installed) a do-nothing backend answers: it shows nothing, has no keys,
// and answers any wait with Esc, so that a prompt gives way instead of
// hanging.
#include "platform/backend.h"

#include <chrono>

#include "platform/keys.h"

namespace tv {

namespace {

struct NullBackend : Backend {
    bool esc_pending = false;

    void present(const Screen&) override {}
    int read_key() override {
        if (!esc_pending) return key::none;
        esc_pending = false;
        return key::esc;
    }
    void wait_for_input(int) override { esc_pending = true; }
    void bell() override {}
    std::int64_t now_ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void note(std::string_view) override {}
    bool interactive() const override { return false; }
};

NullBackend null_backend;
Backend* current = nullptr;

}  // namespace

Backend& backend() { return current ? *current : null_backend; }

void set_backend(Backend* b) { current = b; }

}  // namespace tv
