// The command tail built from the arguments.
#include "platform/command_tail.h"

#include <array>
#include <string_view>

namespace tv {

namespace {

constexpr std::array<std::string_view, 16> option_names = {
    "M", "B", "S", "LM", "TM", "LPP", "SP", "BLTR", "BLIN", "WS", "DS", "HM", "WM", "PW", "PH", "GO"};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when `letters` is made only of option names ("DS", "MB" = M + B).
bool is_option_letters(std::string_view letters) {
    if (letters.empty()) return true;
    for (std::string_view name : option_names) {
        if (name.size() > letters.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = upper(letters[i]) == name[i];
        if (same && is_option_letters(letters.substr(name.size()))) return true;
    }
    return false;
}

// True when `s` is one or more pieces "/NAMES", each optionally followed
// by "=" and a value of digits, dots and minus signs.
bool is_option_run(std::string_view s) {
    std::size_t i = 0;
    if (s.empty()) return false;
    while (i < s.size()) {
        if (s[i] != '/') return false;
        const std::size_t start = ++i;
        while (i < s.size() && is_letter(s[i])) ++i;
        if (i == start || !is_option_letters(s.substr(start, i - start))) return false;
        if (i < s.size() && s[i] == '=') ++i;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == '-')) ++i;
    }
    return true;
}

// Where the options written at the end of `word` begin (0 for a word that
// is all options); npos when it ends in none.
std::size_t options_start(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i)
        if (word[i] == '/' && is_option_run(word.substr(i))) return i;
    return std::string_view::npos;
}

}  // namespace

std::string build_command_tail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    // Turn the separators of the names before the first option into DOS's.
    std::size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && tail[i] == ' ') ++i;
        std::size_t end = i;
        while (end < tail.size() && tail[end] != ' ') ++end;
        const std::size_t options = options_start(std::string_view(tail).substr(i, end - i));
        const std::size_t name_end = options == std::string_view::npos ? end : i + options;
        for (std::size_t k = i; k < name_end; ++k)
            if (tail[k] == '/') tail[k] = '\\';
        if (options != std::string_view::npos) break;
        i = end;
    }
    const std::size_t first = tail.find_first_not_of(' ');
    tail.erase(0, first == std::string::npos ? tail.size() : first);
    for (char& c : tail) c = upper(c);
    return tail;
}

}  // namespace tv
