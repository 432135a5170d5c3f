// The command tail built from the arguments.
#include "startup/command_tail.h"

#include <string_view>

#include "files/files.h"

namespace tv {

namespace {

constexpr auto npos = std::string_view::npos;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the '/' at `at` of `word` (leading blanks removed) separates
// the components of a path to an existing folder.
bool is_path_separator(std::string_view word, std::size_t at) {
    if (at > 0) return is_folder(word.substr(0, at));
    // A leading '/': the root, when its first component is a folder there.
    std::size_t end = word.find('/', 1);
    if (end == npos) end = word.size();
    return end > 1 && is_folder(word.substr(0, end));
}

// Where the options begin in an argument; npos when they do not.
std::size_t options_start(std::string_view arg) {
    const std::size_t lead = arg.find_first_not_of(' ');
    if (lead == npos) return npos;
    const std::string_view word = arg.substr(lead);
    for (std::size_t at = word.find('/'); at != npos; at = word.find('/', at + 1))
        if (!is_path_separator(word, at)) return lead + at;
    return npos;
}

}  // namespace

std::string build_command_tail(int argc, char** argv) {
    std::string tail;
    bool in_options = false;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        const std::size_t from = tail.size();
        tail += argv[i];
        if (in_options) continue;
        const std::size_t options = options_start(argv[i]);
        const std::size_t name_end = options == npos ? tail.size() : from + options;
        for (std::size_t k = from; k < name_end; ++k)
            if (tail[k] == '/') tail[k] = '\\';
        in_options = options != npos;
    }
    const std::size_t first = tail.find_first_not_of(' ');
    tail.erase(0, first == npos ? tail.size() : first);
    for (char& c : tail) c = upper(c);
    return tail;
}

std::string command_file_as_typed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::size_t lead = arg.find_first_not_of(' ');
        if (lead == npos) continue;
        std::string_view name = arg.substr(0, options_start(arg)).substr(lead);
        const std::size_t last = name.find_last_not_of(' ');
        return std::string(name.substr(0, last == npos ? 0 : last + 1));
    }
    return {};
}

}  // namespace tv
