/*
 * Strips a message's trailing request for a key, leaving one full stop.
 */
#include "terminal/key_prompt.h"

namespace tv {

namespace {

constexpr std::string_view key_prompts[] = {
    "Press a key.",
    "Press any key.",
    "Correct and press any key.",
    "Correct, and press <Enter>.",
};

}  // namespace

std::string without_key_prompt(std::string_view message) {
    for (std::string_view prompt : key_prompts) {
        if (!message.ends_with(prompt)) continue;
        message.remove_suffix(prompt.size());
        while (!message.empty() && (message.back() == ' ' || message.back() == '.')) message.remove_suffix(1);
        return std::string(message) + ".";
    }
    return std::string(message);
}

}  // namespace tv
