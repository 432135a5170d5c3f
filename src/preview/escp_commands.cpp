#include "preview/escp_commands.h"

namespace tv::preview {

int escape_operand_count(std::uint8_t command) {
    switch (command) {
        // Switches and fixed settings.
        case '@':
        case 'E':
        case 'F':
        case 'G':
        case 'H':
        case '4':
        case '5':
        case 'M':
        case 'P':
        case 'T':
        case '8':
        case '9':
        case '<':
        case '=':
        case '>':
        case '#':
        case 'O':
        case '6':
        case '7':
        case '0':
        case '1':
        case '2':
        case 'g':
        case 14:
        case 15:  // ESC SO, ESC SI
        case 'B':
        case 'D':  // tab stops follow, up to NUL
            return 0;
        // Two-byte counts and positions, pairs of values.
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
        case '$':
        case '\\':
        case 'e':
        case 'f':
        case '?':
        case 'c': return 2;
        // A mode or letter with a two-byte count: ESC * m, ESC ^ m, ESC ( c;
        // ESC & NUL n m; ESC : NUL n NUL.
        case '*':
        case '^':
        case '(':
        case '&':
        case ':': return 3;
        // ESC ! - W S l Q R t x k p I U N J j 3 A C b s i / a r q h w ...
        default: return 1;
    }
}

int bit_image_density(std::uint8_t mode) {
    static constexpr int densities[] = {60, 120, 120, 240, 80, 72, 90, 144};
    return mode < 8 ? densities[mode] : 0;
}

}  // namespace tv::preview
