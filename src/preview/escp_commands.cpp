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

BitImageMode bit_image_mode(Pins kind, std::uint8_t mode) {
    BitImageMode m;
    switch (mode) {
        // The 24-dot modes, 3 bytes a column, the pins 1/180 inch apart.
        case 32: m.density = 60; break;
        case 33: m.density = 120; break;
        case 38: m.density = 90; break;
        case 39: m.density = 180; break;
        case 40:
            m.density = 360;
            m.spaced = true;
            break;
        default:
            // 8-dot modes: the 24-pin printer lacks the 9-pin's 72 and 144
            // columns to the inch (modes 5 and 7).
            if (kind == Pins::twenty_four && (mode == 5 || mode == 7)) return m;
            m.density = bit_image_density(mode);
            return m;
    }
    m.bytes_per_column = 3;
    if (kind == Pins::nine) m.density = 0;
    return m;
}

}  // namespace tv::preview
