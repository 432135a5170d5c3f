// The print-file reader: lines ending in CR LF or LF, the last perhaps
// without an end, a Ctrl-Z ending the file, over-long lines refused. The
// first byte chooses how many bytes each read takes, so lines straddle
// reads, and how often the rest is repeated, so that short inputs reach the
// line limit and the end of the reader's 64 KiB buffer; the lines read are
// checked against a plain model of the format.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_error.h"
#include "files/files.h"
#include "fuzz_support.h"

namespace {

// The lines of `text` as the format defines them; `too_long` when one of
// them is longer than the limit (reading stops there).
std::vector<std::string> model_lines(std::string_view text, bool& too_long) {
    text = text.substr(0, text.find('\x1a'));
    std::vector<std::string> lines;
    too_long = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string line(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > tv::max_line_length) {
            too_long = true;
            break;
        }
        lines.push_back(std::move(line));
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    return lines;
}

tv::TextReader reader;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_start();
    if (size == 0) return 0;
    constexpr std::size_t blocks[] = {1, 2, 3, 7, 16, 61, 4096, 0};
    const std::size_t block = blocks[data[0] % 8];
    // 1 to 32768 copies: at most 70 KiB in all (past the line limit and
    // the buffer's end) when reads take whole blocks, 4 KiB when they take
    // a few bytes, to keep each run quick.
    const std::size_t copies = std::size_t{1} << (data[0] >> 3) % 16;
    const std::size_t most = block == 0 || block >= 4096 ? 70 * 1024 : 4 * 1024;
    std::string content;
    for (std::size_t k = 0; k < copies && content.size() < most; ++k)
        content.append(reinterpret_cast<const char*>(data + 1), size - 1);
    content.resize(std::min(content.size(), std::max(most, size - 1)));
    const std::string_view text = content;

    bool too_long = false;
    const std::vector<std::string> expected = model_lines(text, too_long);

    tv::text_from_bytes(reader, text, block);
    std::vector<std::string> got;
    bool refused = false;
    try {
        std::string line;
        while (tv::read_line(reader, line)) got.push_back(line);
        fuzz::expect(tv::at_end(reader), "not at the end after the last line");
    } catch (const tv::ProgramError& e) {
        fuzz::expect(e.code == 14, "reading failed with an unexpected code");
        refused = true;
    }
    tv::close_text(reader);

    fuzz::expect(refused == too_long, refused ? "a line refused that fits" : "an over-long line read");
    fuzz::expect(got == expected, "the lines differ from the format's");
    return 0;
}
