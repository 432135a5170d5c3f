// The shapes of the 9-pin ESC/P commands: how many operand bytes follow
// each ESC command, and the densities of the bit-image modes.
#pragma once

#include <cstdint>

namespace tv::preview {

// Operand bytes after ESC and `command`, before any data. Commands this
// printer does not know are taken to have one operand.
int escape_operand_count(std::uint8_t command);

// Columns per inch of ESC * mode `mode`; 0 for a mode the printer lacks.
int bit_image_density(std::uint8_t mode);

}  // namespace tv::preview
