// The backend of batch use, when standard input or output is not a
// terminal: the quiet backend (nothing shown, a print run never
// interrupted, a wait for a key taking Esc) whose notes go to standard
// error as lines.
#include <cstdio>
#include <string>
#include <string_view>

#include "charset/cp437.h"
#include "terminal/backend.h"
#include "terminal/key_prompt.h"
#include "terminal/run_mode.h"

namespace tv {

namespace {

struct BatchBackend : QuietBackend {
    void note(std::string_view line) override {
        std::string out = cp437_to_utf8(without_key_prompt(line));
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
        std::fflush(stderr);
    }
};

BatchBackend batch;

}  // namespace

void install_batch_backend() {
    batch = BatchBackend{};
    set_backend(&batch);
}

}  // namespace tv
