// Messages that end by asking for a key ("...Press a key."), told where no
// key is read: standard error without a terminal, the closing line after
// the program ended.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// The message without its request for a key, ended by a full stop:
// "Sorry, the disk is full. Can't save...Press a key." gives "Sorry, the
// disk is full. Can't save."; other messages are returned as they are.
std::string without_key_prompt(std::string_view message);

}  // namespace tv
