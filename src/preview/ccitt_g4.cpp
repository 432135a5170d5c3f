#include "preview/ccitt_g4.h"

#include <array>
#include <bit>

namespace tv::preview {

namespace {

// Run-length codes of ITU-T T.4, as written in the recommendation.
constexpr const char* white_terminating[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};
constexpr const char* black_terminating[64] = {
    "0000110111",   "010",          "11",           "10",           "011",
    "0011",         "0010",         "00011",        "000101",       "000100",
    "0000100",      "0000101",      "0000111",      "00000100",     "00000111",
    "000011000",    "0000010111",   "0000011000",   "0000001000",   "00001100111",
    "00001101000",  "00001101100",  "00000110111",  "00000101000",  "00000010111",
    "00000011000",  "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111",
    "000001101100", "000001101101", "000011011010", "000011011011", "000001010100",
    "000001010101", "000001010110", "000001010111", "000001100100", "000001100101",
    "000001010010", "000001010011", "000000100100", "000000110111", "000000111000",
    "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111",
};
// Make-up codes for 64, 128, ... 1728.
constexpr const char* white_makeup[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011",
};
constexpr const char* black_makeup[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",
    "000000110100",  "000000110101",  "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101",
};
// Make-up codes for 1792, 1856, ... 2560, the same for both colours.
constexpr const char* extended_makeup[13] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111",
};

struct Code {
    std::uint16_t bits = 0;
    std::uint8_t length = 0;
};

constexpr Code code_of(const char* text) {
    Code c;
    for (; *text; ++text, ++c.length) c.bits = static_cast<std::uint16_t>(c.bits << 1 | (*text == '1'));
    return c;
}

// Codes by run length: terminating 0-63, make-up by run / 64 (1 to 40).
struct RunCodes {
    std::array<Code, 64> terminating;
    std::array<Code, 41> makeup;
};

constexpr RunCodes make_codes(const char* const* terminating, const char* const* makeup) {
    RunCodes r{};
    for (int i = 0; i < 64; ++i) r.terminating[i] = code_of(terminating[i]);
    for (int i = 1; i <= 27; ++i) r.makeup[i] = code_of(makeup[i - 1]);
    for (int i = 28; i <= 40; ++i) r.makeup[i] = code_of(extended_makeup[i - 28]);
    return r;
}

constexpr RunCodes run_codes[2] = {
    make_codes(white_terminating, white_makeup),
    make_codes(black_terminating, black_makeup),
};

constexpr Code pass_code = code_of("0001");
constexpr Code horizontal_code = code_of("001");
// Vertical mode by a1 - b1, from -3 to 3.
constexpr Code vertical_codes[7] = {
    code_of("0000010"), code_of("000010"), code_of("010"),     code_of("1"),
    code_of("011"),     code_of("000011"), code_of("0000011"),
};

struct BitWriter {
    std::vector<std::uint8_t>& out;
    std::uint64_t pending = 0;  // bits not yet written, at the low end
    int count = 0;

    void put(Code c) {
        pending = pending << c.length | c.bits;
        count += c.length;
        while (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(pending >> count));
        }
    }
    void flush() {
        if (count > 0) out.push_back(static_cast<std::uint8_t>(pending << (8 - count)));
        count = 0;
    }
};

void put_run(BitWriter& w, int length, int colour) {
    const RunCodes& codes = run_codes[colour];
    while (length >= 2624) {
        w.put(codes.makeup[40]);
        length -= 2560;
    }
    if (length >= 64) {
        w.put(codes.makeup[length >> 6]);
        length &= 63;
    }
    w.put(codes.terminating[length]);
}

// The changing elements of a row: where the colour changes, starting from
// white; followed by the width three times, so lookups past the last
// change find the end of the row.
void row_changes(const std::uint32_t* row, int width, std::vector<int>& changes) {
    changes.clear();
    std::uint32_t colour_mask = 0;  // 0 for white, all ones for black
    int pos = 0;
    while (pos < width) {
        const std::uint32_t differing = (row[pos >> 5] ^ colour_mask) >> (pos & 31);
        if (differing == 0) {
            pos = (pos | 31) + 1;
            continue;
        }
        pos += std::countr_zero(differing);
        if (pos >= width) break;
        changes.push_back(pos);
        colour_mask = ~colour_mask;
    }
    changes.insert(changes.end(), 3, width);
}

void encode_row(BitWriter& w, const std::vector<int>& cur, const std::vector<int>& ref, int width) {
    int a0 = -1;
    int colour = 0;  // of a0: 0 white, 1 black
    std::size_t i = 0, j = 0;
    while (a0 < width) {
        while (cur[i] <= a0) ++i;
        const int a1 = cur[i];
        // b1: the first change on the reference row right of a0 to the
        // colour opposite a0's; changes to black sit at even indices. (The
        // index can step back one: a change skipped for its colour may lie
        // beyond the new a0.)
        while (j > 0 && ref[j - 1] > a0) --j;
        while (ref[j] <= a0) ++j;
        if ((j & 1) != static_cast<std::size_t>(colour)) ++j;
        const int b1 = ref[j];
        const int b2 = ref[j + 1];
        if (b2 < a1) {
            w.put(pass_code);
            a0 = b2;
        } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
            w.put(vertical_codes[a1 - b1 + 3]);
            a0 = a1;
            colour ^= 1;
        } else {
            const int a2 = cur[i + 1];
            w.put(horizontal_code);
            put_run(w, a1 - (a0 < 0 ? 0 : a0), colour);
            put_run(w, a2 - a1, colour ^ 1);
            a0 = a2;
        }
    }
}

}  // namespace

void encode_g4(const Bitmap& b, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(b.height) * 4);
    BitWriter w{out};
    std::vector<int> ref, cur;
    ref.assign(3, b.width);  // the imaginary white row above the first
    for (int y = 0; y < b.height; ++y) {
        row_changes(b.words.data() + static_cast<std::size_t>(y) * b.words_per_row, b.width, cur);
        encode_row(w, cur, ref, b.width);
        std::swap(ref, cur);
    }
    const Code eol = code_of("000000000001");
    w.put(eol);
    w.put(eol);
    w.flush();
}

std::string g4_parameters(const Bitmap& b) {
    return "Columns=" + std::to_string(b.width) + " Rows=" + std::to_string(b.height) +
           " K=-1 BlackIs1=true";
}

}  // namespace tv::preview
