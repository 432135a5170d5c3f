/*
 * Writes the CUPS filter's log to standard error, one flushed line per message. The filter backend
 * passes each note of the print run through log_line_for_note. That function turns "Printing page"
 * notes into PAGE accounting lines, and converts any other note from code page 437 to UTF-8 before
 * it becomes a DEBUG or INFO line.
 */
#include "cups/filter_log.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/key_prompt.h"

namespace tv::cups {

namespace {

struct FilterBackend : QuietBackend {
    void note(std::string_view line) override {
        const std::string out = log_line_for_note(line) + '\n';
        // Flushed at once, so each line reaches the spooler while the job is still running.
        std::fwrite(out.data(), 1, out.size(), stderr);
        std::fflush(stderr);
    }
};

FilterBackend filter_backend;

std::string one_line(std::string_view text) {
    // CR and LF become blanks, so one message never splits across log lines.
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

void log_line(std::string_view kind, std::string_view text) {
    const std::string out = std::string(kind) + ": " + one_line(text) + '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

std::string log_line_for_note(std::string_view note) {
    constexpr std::string_view printing = "Printing page ";
    constexpr std::string_view bypassing = "Bypassing page number ";
    if (note.starts_with(printing)) return "PAGE: " + std::string(note.substr(printing.size())) + " 1";
    // The key prompt is removed and the text converted to UTF-8 before the line breaks are
    // flattened.
    const std::string text = one_line(cp437_to_utf8(without_key_prompt(note)));
    if (note.starts_with(bypassing)) return "DEBUG: " + text;
    return "INFO: " + text;
}

void install_filter_backend() {
    // Reset before it is installed, so a second call starts from a fresh backend.
    filter_backend = FilterBackend{};
    set_backend(&filter_backend);
}

}  // namespace tv::cups
