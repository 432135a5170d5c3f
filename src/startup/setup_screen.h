// The setup screen: the settings that are not part of a print job (the
// print files' folder, the printer strings, sound, display choices and the
// six screen colours); F10 saves them in the profile, Esc leaves without
// saving. The caller runs the start-up sequence again afterwards.
#pragma once

namespace tv {

// `from_title`: entered from the title screen, where the screen is drawn
// light grey on black whatever colours are stored.
void setup_screen(bool from_title);

}  // namespace tv
