/*
 * Turns the printer strings users type into bytes. notation_code reads each name between "<" and
 * ">" as a decimal byte, modifier prefixes with a key, a function key, or a three-letter entry of
 * the fixed table. convert_notation splices the code's bytes into the text in the name's place.
 * notation_fault scans the same brackets beforehand, but only for numbers that no byte can hold.
 */
#include "printing/printer_codes.h"

#include "base/numbers.h"
#include "base/text.h"

namespace tv {

namespace {

// Six characters an entry: name padded to 3, code padded to 3.
constexpr std::string_view notation_table =
    "ACK6  BAC8  BEE7  BEL7  BS 8  BTA271CR 13 DEL339DOW336END335ENQ5  ENT13 "
    "EOT4  ESC27 ETX3  FF 12 FOR12 HOM327INS338LEF331LF 10 LIN10 NUL0  "
    "PGD337PGU329RET13 RIG333RS 30 SI 15 SO 14 SOH1  STX2  TAB9  UP 328"
    "}  125";

// Keys of the Alt form, in order of their codes.
constexpr std::string_view alt_keys = "QWERTYUIOPASDFGHJKLZXCVBNM1234567890-=";

bool starts_with(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Tail of s from a 1-based position, or empty when that position lies past its end.
std::string from_position(const std::string& s, std::size_t one_based) {
    return one_based - 1 < s.size() ? s.substr(one_based - 1) : std::string();
}

std::optional<int> alt_code(char c) {
    const auto at = alt_keys.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    // The key's 1-based place picks its run of codes: Q at place 1 gives 272, A at 11 gives 286, Z
    // at 20 gives 300, and 1 at 27 gives 376.
    const int p = static_cast<int>(at) + 1;
    if (p <= 10) return 271 + p;
    if (p <= 19) return 275 + p;
    if (p <= 26) return 280 + p;
    return 349 + p;
}

}  // namespace

std::optional<int> notation_code(std::string name) {
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        // A number is one byte: the codes above 255 are the keys' own.
        const long code = round_even(numeric_value(name));
        if (code > 255) return std::nullopt;
        return static_cast<int>(code);
    }
    bool ctrl = false, alt = false, shift = false;
    // The modifiers, each taken once and in this order; the rest of the
    // name starts at `rest` (a word's separator passed over, "^" has none).
    const struct {
        std::string_view prefix;
        std::size_t rest;
        bool& flag;
    } modifiers[] = {{"ALT", 5, alt}, {"CTRL", 6, ctrl}, {"SHIFT", 7, shift}, {"^", 2, ctrl}};
    // Each prefix is tested once, in the array's order, against what the earlier ones left. So
    // "ALT-CTRL-X" sets both flags, while "CTRL-ALT-X" keeps "ALT-X" as its name.
    for (const auto& m : modifiers) {
        if (!starts_with(name, m.prefix)) continue;
        m.flag = true;
        name = from_position(name, m.rest);
    }
    if (name.empty()) return std::nullopt;
    if (ctrl && name.size() == 1) {
        const int c = static_cast<unsigned char>(name[0]);
        // Ctrl with one character from 64 to 95 gives its control byte: CTRL-O, code 79, gives 15.
        if (c >= 64 && c <= 95) return c - 64;
        return std::nullopt;
    }
    if (alt && name.size() == 1) return alt_code(name[0]);
    // F1 to F10: plain F1 gives 315, Shift gives 340, Ctrl 350 and Alt 360. Shift wins when
    // several modifiers are set.
    if (name[0] == 'F' && name.size() > 1) {
        const long n = round_even(numeric_value(std::string_view(name).substr(1)));
        if (n >= 1 && n <= 10) {
            if (shift) return static_cast<int>(n + 339);
            if (ctrl) return static_cast<int>(n + 349);
            if (alt) return static_cast<int>(n + 359);
            return static_cast<int>(n + 314);
        }
    }
    if (name == "PAGE DOWN") name = "PGD";
    else if (name == "PAGE UP") name = "PGU";
    else if (name == "TAB" && shift) name = "BTA";
    // A longer name is cut to three letters and a shorter one padded with blanks. The three
    // characters after the match are the code's digits.
    name.resize(3, ' ');
    const auto at = notation_table.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view digits = notation_table.substr(at + 3, 3);
    return static_cast<int>(round_even(numeric_value(digits)));
}

std::string notation_fault(std::string_view text) {
    // Only numeric names can fail here; a "<" with no ">" after it ends the scan.
    for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        const std::string name = trim_blanks(text.substr(open + 1, close - open - 1));
        if (!name.empty() && name[0] >= '0' && name[0] <= '9' && !notation_code(name))
            return "writes <" + name + ">, but a byte is <0> to <255>";
    }
    return {};
}

std::string convert_notation(std::string_view text) {
    std::string t(text);
    std::size_t start = 0;
    for (;;) {
        const auto open = t.find('<', start);
        if (open == std::string::npos) break;
        const auto close = t.find('>', open + 1);
        if (close == std::string::npos) break;
        std::string name = t.substr(open + 1, close - open - 1);
        // Names match upper-cased and trimmed, so "<esc>" and "< ESC >" convert alike; an unknown
        // name stays as typed.
        name = trim_blanks(upper_case(name));
        if (!name.empty()) {
            if (const auto code = notation_code(name)) {
                std::string bytes;
                if (*code <= 255) {
                    bytes.push_back(static_cast<char>(*code));
                } else {
                    // A code above 255 goes out as two bytes: 315 becomes 0 and 59.
                    bytes.push_back('\0');
                    bytes.push_back(static_cast<char>(*code - 256));
                }
                t.replace(open, close - open + 1, bytes);
            }
        }
        start = open + 1;
    }
    for (char& c : t)
        if (c == '}') c = '\r';
    return t;
}

}  // namespace tv
