/*
 * Checks a filter's five or six arguments and fills FilterArgs, returning an empty string when
 * they fit the convention, otherwise the message.
 */
#include "cupsfilter/filter_args.h"

#include <charconv>
#include <string_view>

namespace tv::cups {

std::string parse_filter_args(int argc, const char* const argv[], FilterArgs& args) {
    if (argc != 6 && argc != 7) return "expected 5 or 6 arguments: job-id user title copies options [file]";
    // Resets every field, so nothing from an earlier call survives and the file stays empty
    // without a sixth argument.
    args = FilterArgs{};
    args.job = argv[1];
    args.user = argv[2];
    args.title = argv[3];
    const std::string_view copies = argv[4];
    int n = 0;
    const auto [end, err] = std::from_chars(copies.data(), copies.data() + copies.size(), n);
    // "12x", "0", "+3" (from_chars takes no plus sign) and anything above max_copies are refused.
    if (copies.empty() || err != std::errc{} || end != copies.data() + copies.size() || n < 1 || n > max_copies)
        return "the copies must be a whole number from 1 to " + std::to_string(max_copies) + ", not \"" +
               std::string(copies) + "\"";
    args.copies = n;
    args.options = argv[5];
    if (argc == 7) {
        args.file = argv[6];
        if (args.file.empty()) return "the file argument is empty";
    }
    return {};
}

}  // namespace tv::cups
