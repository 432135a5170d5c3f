// The progress display while a page prints: the page's text on the screen,
// the characters already printed in the highlight colour, a long line
// sliding left so the position being printed stays in column 40.
#pragma once

namespace tv {

// Shows the page text and the pause hint at the start of a printed page.
void show_page_text();
// Follows the print head: slot (1-based), position (1-based), character.
void show_progress(int slot, int position, int code);

}  // namespace tv
