// The shapes of the ESC/P commands: how many operand bytes follow each ESC
// command, and the bit-image modes of each kind of printer.
#pragma once

#include <cstdint>

#include "preview/units.h"

namespace tv::preview {

// Operand bytes after ESC and `command`, before any data. Commands this
// printer does not know are taken to have one operand.
int escape_operand_count(std::uint8_t command);

// Columns per inch of the 9-pin printer's ESC * mode `mode`; 0 for a mode
// it lacks.
int bit_image_density(std::uint8_t mode);

// An ESC * mode as a kind of printer takes it.
struct BitImageMode {
    int density = 0;           // columns per inch; 0: the kind lacks the mode
    int bytes_per_column = 1;  // 3 for the 24-dot modes, lacked or not
    bool spaced = false;       // never fires a pin in two adjacent columns
};
BitImageMode bit_image_mode(Pins kind, std::uint8_t mode);

}  // namespace tv::preview
