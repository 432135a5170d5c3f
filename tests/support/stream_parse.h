// Splits a printer byte stream made by the program into its commands, so
// tests can state what a stream holds without restating how it is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvtest {

struct Command {
    char kind;         // 'S' ESC 3 n, 'G' ESC L data, '2' ESC 2, 'U' ESC U n, 'O' ESC O,
                       // 'r' CR, 'l' LF, 'f' FF, 'b' any other byte
    int n = 0;         // the spacing, the U argument, or the byte
    std::string data;  // graphics data
};

inline std::vector<Command> parse_stream(const std::string& s) {
    std::vector<Command> out;
    std::size_t i = 0;
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s.at(at)); };
    while (i < s.size()) {
        const unsigned char c = byte(i);
        if (c == 27 && i + 1 < s.size()) {
            const char k = s[i + 1];
            if (k == '3') {
                out.push_back({'S', byte(i + 2), {}});
                i += 3;
                continue;
            }
            if (k == 'U') {
                out.push_back({'U', byte(i + 2), {}});
                i += 3;
                continue;
            }
            if (k == 'O') {
                out.push_back({'O', 0, {}});
                i += 2;
                continue;
            }
            if (k == '2') {
                out.push_back({'2', 0, {}});
                i += 2;
                continue;
            }
            if (k == 'L') {
                const std::size_t n = byte(i + 2) + 256u * byte(i + 3);
                out.push_back({'G', static_cast<int>(n), s.substr(i + 4, n)});
                i += 4 + n;
                continue;
            }
        }
        if (c == 13) out.push_back({'r', 0, {}});
        else if (c == 10) out.push_back({'l', 0, {}});
        else if (c == 12) out.push_back({'f', 0, {}});
        else out.push_back({'b', c, {}});
        ++i;
    }
    return out;
}

// The kinds of a command list as a string, e.g. "SGrl".
inline std::string kinds(const std::vector<Command>& cmds) {
    std::string k;
    for (const auto& c : cmds) k += c.kind;
    return k;
}

// Total paper feed: the spacing in force at each line feed, added up.
inline long total_feed(const std::vector<Command>& cmds, int spacing = 36) {
    long total = 0;
    for (const auto& c : cmds) {
        if (c.kind == 'S') spacing = c.n;
        if (c.kind == 'l') total += spacing;
    }
    return total;
}

}  // namespace tvtest
