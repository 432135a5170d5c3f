#include "files/directory.h"

#include <dirent.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "charset/cp437.h"
#include "files/files.h"

namespace tv {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// True for a regular file, or a link to one. The entry's own type spares
// a stat for all but links and file systems that do not give it.
bool is_regular(const std::string& folder, const dirent* entry) {
    if (entry->d_type == DT_REG) return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    struct stat st;
    return ::stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Unicode's reading of UTF-8 and its letter case, whatever the program's
// own locale: glibc's C.UTF-8.
locale_t unicode_locale() {
    static const locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return loc;
}

// The capital of a character where code page 437 has it, else the
// character itself.
char32_t capital_on_screen(char32_t ch) {
    if (ch < 128) return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
    const locale_t loc = unicode_locale();
    if (loc == locale_t{}) return ch;
    const auto up = static_cast<char32_t>(::towupper_l(static_cast<wint_t>(ch), loc));
    return unicode_to_cp437(up) >= 0 ? up : ch;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The entry of `folder` that the screen shows as `typed` in its own
// letters, else the one it shows as `typed` in capitals; empty when none
// does, or several do only in capitals (never a guess between files).
std::string entry_shown_as(const std::string& folder, std::string_view typed) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return {};
    const std::string capitals = screen_capitals(typed);
    std::string exact, alike;
    int alike_count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (screen_text(name) == typed && (exact.empty() || name < exact)) exact = name;
        if (screen_name(name) == capitals) {
            ++alike_count;
            alike = name;
        }
    }
    ::closedir(dir);
    if (!exact.empty()) return exact;
    return alike_count == 1 ? alike : std::string();
}

}  // namespace

std::vector<std::string> files_named_with(std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    const std::string path = folder.empty() ? std::string(".") : resolve_path(folder);
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return names;
    const std::string wanted = "." + upper(extension);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= wanted.size() || !upper(name).ends_with(wanted)) continue;
        if (!is_regular(path, entry)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // In the order of the names the screen shows, those shown alike side
    // by side in the order of their own.
    std::vector<std::pair<std::string, std::string>> keyed;
    for (std::string& name : names) keyed.emplace_back(screen_name(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& [shown, name] : keyed) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> find_files(std::string_view folder, std::string_view extension, std::size_t longest_base) {
    std::vector<std::string> names;
    for (const std::string& file : files_named_with(folder, extension)) {
        std::string name = upper(file);
        name.resize(name.size() - extension.size() - 1);
        if (longest_base > 0 && (name.size() > longest_base || name.find('.') != std::string::npos)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

namespace {

std::string on_screen(std::string_view name, bool capitals) {
    std::string out;
    out.reserve(name.size());
    const locale_t loc = unicode_locale();
    std::mbstate_t state{};
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 128) {
            out += static_cast<char>(capitals ? capital_on_screen(byte) : byte);
            ++at;
            continue;
        }
        wchar_t wc = 0;
        std::size_t n = static_cast<std::size_t>(-1);
        if (loc != locale_t{}) {
            const locale_t old = ::uselocale(loc);
            n = std::mbrtowc(&wc, name.data() + at, name.size() - at, &state);
            ::uselocale(old);
        }
        if (n == 0 || n > name.size() - at) {  // not UTF-8: one byte, shown as "?"
            state = std::mbstate_t{};
            out += '?';
            ++at;
            continue;
        }
        const auto ch = static_cast<char32_t>(wc);
        int b = unicode_to_cp437(capitals ? capital_on_screen(ch) : ch);
        if (b <= 0) b = unicode_to_cp437(capital_on_screen(ch));  // γ has none, Γ has
        out += b > 0 ? static_cast<char>(b) : '?';
        at += n;
    }
    return out;
}

}  // namespace

std::string screen_name(std::string_view name) { return on_screen(name, true); }
std::string screen_text(std::string_view name) { return on_screen(name, false); }

std::string screen_capitals(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (const char c : typed) {
        const int b = unicode_to_cp437(capital_on_screen(cp437_to_unicode(static_cast<std::uint8_t>(c))));
        out += b > 0 ? static_cast<char>(b) : c;
    }
    return out;
}

std::string file_name_from_screen(std::string_view typed) {
    std::string out;
    for (std::size_t at = 0; at < typed.size();) {
        if (is_separator(typed[at])) {
            out += typed[at++];
            continue;
        }
        std::size_t end = at;
        while (end < typed.size() && !is_separator(typed[end])) ++end;
        const std::string_view component = typed.substr(at, end - at);
        const bool plain = std::all_of(component.begin(), component.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 128 && c != '?'; });
        std::string found;
        if (!plain) found = entry_shown_as(resolve_path(out.empty() ? "." : out), component);
        out += !found.empty() ? found : plain ? std::string(component) : cp437_to_utf8(component);
        at = end;
    }
    return out;
}

std::string home_directory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

}  // namespace tv
