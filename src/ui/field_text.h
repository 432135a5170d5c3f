// Texts laid out in a field's columns: left- or right-justified, and
// without the blanks a fixed-width field leaves at its end.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// `text` in `width` columns, blanks after it (its first `width` letters
// when longer).
std::string left_justified(std::string_view text, int width);
// `text` in `width` columns, blanks before it (its first `width` letters
// when longer).
std::string right_justified(std::string_view text, int width);
// A setting's text in a field of `width`: as it is when it has that
// width, else right-justified.
std::string field_text(const std::string& setting, int width);
// `text` without the blanks at its end.
std::string trimmed_end(std::string_view text);

}  // namespace tv
