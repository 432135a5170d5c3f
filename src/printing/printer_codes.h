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

// The bytes a printer string stands for. Names without a code stay in the
// text as typed; every "}" becomes a carriage return.
std::string convert_notation(std::string_view text);

// The code (0..511) of a name written between "<" and ">", upper-cased and
// trimmed; nothing when it has none.
std::optional<int> notation_code(std::string name);

}  // namespace tv
