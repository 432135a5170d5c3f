// The backend of batch use, when standard input or output is not a
// terminal: the quiet backend (nothing shown, a print run never
// interrupted, a wait for a key taking Esc) whose notes go to standard
// error as lines.
#include <cstdio>
#include <string>
#include <string_view>

#include "backend.h"
#include "cp437.h"
#include "run_mode.h"

namespace tv {

namespace {

// The endings of messages that ask for a key; without a terminal no key
// is read, so the line stops before them.
constexpr std::string_view key_prompts[] = {
    "Press a key.", "Press any key.", "Correct and press any key.", "Correct, and press <Enter>.",
};

std::string_view without_key_prompt(std::string_view line) {
    for (std::string_view prompt : key_prompts) {
        if (!line.ends_with(prompt)) continue;
        line.remove_suffix(prompt.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.remove_suffix(1);
        return line;
    }
    return line;
}

struct BatchBackend : QuietBackend {
    void note(std::string_view line) override {
        const std::string_view kept = without_key_prompt(line);
        std::string out = cp437_to_utf8(kept);
        if (kept.size() < line.size()) out += '.';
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
