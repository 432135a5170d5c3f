/*
 * Forwards picture calls to the current backend and chooses the picture kind from the environment
 * and the terminal.
 */
#include "terminal/picture.h"

#include <cstdlib>

#include "terminal/backend.h"

namespace tv {

TerminalSize terminal_size() { return backend().terminal_size(); }

void show_picture(const Picture& picture) { backend().show_picture(picture); }

void end_picture() { backend().end_picture(); }

PictureKind picture_kind() {
    const char* forced = std::getenv("TORVEL_VIEW");
    const char* term = std::getenv("TERM");
    // Unset variables pass as empty strings; the lambda defers the sixel query until nothing else
    // decides the kind.
    return choose_picture_kind(forced ? forced : "", term ? term : "", backend().locale_is_utf8(),
                               [] { return backend().draws_sixel(); });
}

bool device_attributes_name_sixel(const std::string& answer) {
    const std::size_t start = answer.find("[?");
    if (start == std::string::npos) return false;
    // Scans the fields after "[?" until "c": in "[?62;4;22c" the first field, 62, is skipped, then
    // the field "4" matches exactly and returns true.
    std::size_t at = start + 2;
    while (at < answer.size() && answer[at] != 'c') {
        std::size_t end = at;
        while (end < answer.size() && answer[end] != ';' && answer[end] != 'c') ++end;
        // The first number is the terminal's class, not an attribute.
        if (at != start + 2 && answer.compare(at, end - at, "4") == 0) return true;
        at = end < answer.size() && answer[end] == ';' ? end + 1 : end;
    }
    return false;
}

}  // namespace tv
