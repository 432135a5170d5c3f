#include "preview/ccitt_g4.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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
    "0000110111",   "010",          "11",           "10",           "011",          "0011",         "0010",
    "00011",        "000101",       "000100",       "0000100",      "0000101",      "0000111",      "00000100",
    "00000111",     "000011000",    "0000010111",   "0000011000",   "0000001000",   "00001100111",  "00001101000",
    "00001101100",  "00000110111",  "00000101000",  "00000010111",  "00000011000",  "000011001010", "000011001011",
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111", "000001100100",
    "000001100101", "000001010010", "000001010011", "000000100100", "000000110111", "000000111000", "000000100111",
    "000000101000", "000001011000", "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111",
};
// Make-up codes for 64, 128, ... 1728.
constexpr const char* white_makeup[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",  "01100101",  "01101000",
    "01100111",  "011001100", "011001101", "011010010", "011010011", "011010100", "011010101", "011010110", "011010111",
    "011011000", "011011001", "011011010", "011011011", "010011000", "010011001", "010011010", "011000",    "010011011",
};
constexpr const char* black_makeup[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",  "000000110100",
    "000000110101",  "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101",
};
// Make-up codes for 1792, 1856, ... 2560, the same for both colours.
constexpr const char* extended_makeup[13] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011", "000000010100", "000000010101",
    "000000010110", "000000010111", "000000011100", "000000011101", "000000011110", "000000011111",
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

void make_room(G4Part& w, std::size_t bytes) {
    if (w.bytes.size() < w.at + bytes) w.bytes.resize(std::max(2 * w.bytes.size(), w.at + bytes));
}

// A writer's state while a row is coded, held by value so that it stays
// in registers: stores of bytes through the buffer could otherwise alias
// it and force it back to memory at every code. The buffer has room.
struct BitCursor {
    std::uint8_t* next;
    std::uint64_t pending;
    int count;
};

BitCursor cursor_of(G4Part& w) { return {w.bytes.data() + w.at, w.pending, w.count}; }

void settle(G4Part& w, const BitCursor& c) {
    w.at = static_cast<std::size_t>(c.next - w.bytes.data());
    w.pending = c.pending;
    w.count = c.count;
}

// At most 32 bits. The whole bytes gathered are stored every time (eight
// bytes, of which the ones beyond the whole bytes are written again by the
// next call), which spares the processor a jump it could not foresee; the
// buffer keeps eight bytes of room for it.
inline void put_bits(BitCursor& c, std::uint32_t bits, int length) {
    c.pending = c.pending << length | bits;
    c.count += length;
    // std::byteswap is C++23.
    const std::uint64_t big_endian = __builtin_bswap64(c.pending << (64 - c.count));
    std::memcpy(c.next, &big_endian, 8);
    c.next += c.count >> 3;
    c.count &= 7;
}

inline void put(BitCursor& c, Code code) { put_bits(c, code.bits, code.length); }

void put_ones(BitCursor& c, std::size_t n) {
    for (; n >= 32; n -= 32) put_bits(c, 0xFFFFFFFFu, 32);
    if (n > 0) put_bits(c, (1u << n) - 1, static_cast<int>(n));
}

inline void put_run(BitCursor& c, int length, int colour) {
    const RunCodes& codes = run_codes[colour];
    while (length >= 2624) {
        put(c, codes.makeup[40]);
        length -= 2560;
    }
    if (length >= 64) {
        put(c, codes.makeup[length >> 6]);
        length &= 63;
    }
    put(c, codes.terminating[length]);
}

// A row of the bitmap: its words, the last one's pixels.
struct RowShape {
    int width;
    int words;
    std::uint32_t last_mask;  // the bits of the last word that are pixels
};

// The changing elements of a row (the pixels whose colour differs from the
// pixel to their left; left of the row is white) into `changes`, found a
// word at a time, followed by the width three times so that lookups past
// the last change find the end of the row. Returns how many there are.
std::size_t row_changes(const std::uint32_t* row, const RowShape& shape, int* changes) {
    std::size_t n = 0;
    std::uint64_t carry = 0;  // the colour of the pixel left of the word
    // Two words at a time, the second as the high half: pixel i of the
    // pair is bit i of the 64-bit word.
    for (int w = 0; w < shape.words; w += 2) {
        std::uint64_t word = row[w];
        std::uint64_t mask = 0xFFFFFFFFu;
        if (w + 1 < shape.words) {
            word |= std::uint64_t{row[w + 1]} << 32;
            mask = ~std::uint64_t{0};
            if (w + 2 == shape.words) mask = std::uint64_t{shape.last_mask} << 32 | 0xFFFFFFFFu;
        } else {
            mask = shape.last_mask;
        }
        word &= mask;
        std::uint64_t changed = (word ^ (word << 1 | carry)) & mask;
        carry = word >> 63;
        while (changed) {
            changes[n++] = 32 * w + std::countr_zero(changed);
            changed &= changed - 1;
        }
    }
    changes[n] = changes[n + 1] = changes[n + 2] = shape.width;
    return n;
}

bool same_row(const std::uint32_t* a, const std::uint32_t* b, const RowShape& shape) {
    const int last = shape.words - 1;
    return std::memcmp(a, b, static_cast<std::size_t>(last) * 4) == 0 && ((a[last] ^ b[last]) & shape.last_mask) == 0;
}

// Codes a row against the row above. Both pointers only move forward: a
// is the next change of the row (a1), b the first change of the row above
// right of a0 (b1 is that one or the next, by colour).
BitCursor encode_row(BitCursor c, const int* cur, const int* ref, int width) {
    int a0 = -1;
    int colour = 0;  // of a0: 0 white, 1 black
    const int* a = cur;
    const int* b = ref;
    while (a0 < width) {
        while (*b <= a0) ++b;
        const int a1 = *a;
        // Changes to black sit at even indices.
        const int* b1 = b + (static_cast<int>((b - ref) & 1) != colour);
        const int b2 = b1[1];
        const int offset = a1 - *b1;
        if (b2 < a1) {
            put(c, pass_code);
            a0 = b2;  // a1 is still ahead
        } else if (static_cast<unsigned>(offset + 3) <= 6) {
            put(c, vertical_codes[offset + 3]);
            a0 = a1;
            ++a;
            colour ^= 1;
        } else {
            const int a2 = a[1];
            put(c, horizontal_code);
            put_run(c, a1 - (a0 < 0 ? 0 : a0), colour);
            put_run(c, a2 - a1, colour ^ 1);
            a0 = a2;
            a += 2;
        }
    }
    return c;
}

// Bytes that coding a row can take at most: each step codes at least one
// change of either row, a horizontal step at most 53 bits, and the long
// make-up codes of the runs add at most 26 bits per 2560 pixels.
std::size_t row_bound(std::size_t cur_changes, std::size_t ref_changes, int width) {
    return (cur_changes + ref_changes + 2) * 7 + (static_cast<std::size_t>(width) / 2560 + 2) * 4 + 16;
}

}  // namespace

// Codes rows first..end-1, the first against the row above it (the white
// row above the sheet for row 0).
void encode_g4_rows(const Bitmap& b, int first, int end, G4Part& part) {
    part.bytes.resize(std::max<std::size_t>(part.bytes.capacity(), 4096));
    part.at = 0;
    part.pending = 0;
    part.count = 0;
    const RowShape shape{b.width, b.words_per_row, b.width % 32 ? (1u << (b.width % 32)) - 1 : ~0u};
    // Kept by each thread from one call to the next: allocating and
    // clearing them anew for every strip costs more than coding some.
    thread_local std::vector<int> changes;
    thread_local std::vector<std::uint32_t> white;
    const std::size_t room = static_cast<std::size_t>(b.width) + 4;
    if (changes.size() < 2 * room) changes.resize(2 * room);
    if (white.size() < static_cast<std::size_t>(b.words_per_row))
        white.resize(static_cast<std::size_t>(b.words_per_row), 0);
    int* ref = changes.data();
    int* cur = ref + room;
    const auto row_at = [&](int y) {
        return b.words.empty() ? white.data()  // never drawn on
                               : b.words.data() + static_cast<std::size_t>(y) * b.words_per_row;
    };
    const std::uint32_t* above = first == 0 ? white.data() : row_at(first - 1);
    std::size_t ref_count = row_changes(above, shape, ref);
    for (int y = first; y < end; ++y) {
        const std::uint32_t* row = row_at(y);
        if (same_row(row, above, shape)) {
            // Every change right below its like: V0 for each, and at the end.
            make_room(part, ref_count / 8 + 16);
            BitCursor c = cursor_of(part);
            put_ones(c, ref_count + 1);
            settle(part, c);
        } else {
            const std::size_t count = row_changes(row, shape, cur);
            make_room(part, row_bound(count, ref_count, b.width));
            settle(part, encode_row(cursor_of(part), cur, ref, b.width));
            std::swap(ref, cur);
            ref_count = count;
        }
        above = row;
    }
}

void join_g4(const G4Part* parts, std::size_t n, std::vector<std::uint8_t>& out) {
    G4Part whole;
    whole.bytes = std::move(out);
    std::size_t total = 32;
    for (std::size_t i = 0; i < n; ++i) total += parts[i].at + 8;
    // With room to spare, so that the next sheets seldom need a larger block.
    if (whole.bytes.capacity() < total) whole.bytes.reserve(total + total / 4);
    whole.bytes.resize(whole.bytes.capacity());
    BitCursor c = cursor_of(whole);
    for (std::size_t i = 0; i < n; ++i) {
        const G4Part& part = parts[i];
        const std::uint8_t* p = part.bytes.data();
        std::size_t k = 0;
        for (; k + 4 <= part.at; k += 4) {
            std::uint32_t big_endian;
            std::memcpy(&big_endian, p + k, 4);
            put_bits(c, __builtin_bswap32(big_endian), 32);
        }
        for (; k < part.at; ++k) put_bits(c, p[k], 8);
        if (part.count > 0) {
            const std::uint64_t low_bits = (std::uint64_t{1} << part.count) - 1;
            put_bits(c, static_cast<std::uint32_t>(part.pending & low_bits), part.count);
        }
    }
    const Code eofb = code_of("000000000001");  // twice: the end of the data
    put(c, eofb);
    put(c, eofb);
    if (c.count > 0) put_bits(c, 0, 8 - c.count);  // the last byte filled up with zeros
    settle(whole, c);
    whole.bytes.resize(whole.at);
    out = std::move(whole.bytes);
}

}  // namespace tv::preview
