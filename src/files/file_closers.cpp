// Every open file closed at once, each role by the closer it registered.
#include "files/files.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "files/file_writes.h"
#include "files/pending_file.h"

namespace tv {

namespace {
std::array<void (*)(), 16> closers{};
std::size_t closer_count = 0;
}  // namespace

void register_file_closer(void (*closer)()) {
    if (std::find(closers.begin(), closers.begin() + closer_count, closer) != closers.begin() + closer_count) return;
    if (closer_count == closers.size()) throw std::logic_error("too many file closers");
    closers[closer_count++] = closer;
}

void close_all_files() {
    for (std::size_t i = 0; i < closer_count; ++i) closers[i]();
}

void reset_files() {
    close_all_files();
    write_budget = -1;
    unnamed_files_allowed = true;
    between_replace_steps = nullptr;
}

}  // namespace tv
