// What the three print set-up screens share: the steps between them (the
// font dimensions the later screens work with: print_setup_state.h).
#pragma once

#include "printing/font_file.h"

namespace tv {

// Where the set-up goes after a screen.
enum class SetupStep { main_menu, file_and_paper, magnification, margins, print };

SetupStep file_and_paper_screen();
SetupStep magnification_screen();
SetupStep margins_screen();

void draw_file_and_paper_screen();
void draw_magnification_screen();
void draw_margins_screen();

}  // namespace tv
