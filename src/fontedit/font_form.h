// The font form of "Change a font" and "Make a new font": the font's name,
// its five dimensions, the resize of an existing font, and from there the
// letter chooser and the grid editor.
#pragma once

namespace tv {

// Runs the form in its mode until Esc leads back to the main menu; Esc on
// the letter chooser comes back to the form. Ends the program when no font
// file exists anywhere.
void font_form(bool make_new);

}  // namespace tv
