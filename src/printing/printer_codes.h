// The printer's commands and the notation in which users write their
// printer strings ("<ESC>E", "<27>", "<CTRL-O>", "}" for a carriage
// return).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv {

constexpr char esc = 27;
constexpr char form_feed = 12;

// The bytes a printer string stands for. Names without a code, and
// numbers above 255, stay in the text as typed; a number from 128 to 255
// is that one byte; every "}" becomes a carriage return. The codes above
// 255 of the keys' names (<F1>, <ALT-Q>) are sent as two bytes, 0 and the
// code less 256.
std::string convert_notation(std::string_view text);

// Why a printer string cannot be sent as written: a number between "<"
// and ">" above 255 (a byte is <0> to <255>). Empty when it can.
std::string notation_fault(std::string_view text);

// The code (0..511) of a name written between "<" and ">", upper-cased and
// trimmed; nothing when it has none.
std::optional<int> notation_code(std::string name);

}  // namespace tv
