// The key legend of the forms: "<F10>Next Screen  <Esc>Previous Screen".
#pragma once

namespace tv {

// The legend at `row`, `col` in the background colour; on a monochrome
// display the keys stand out, on a colour one the words.
void draw_key_legend(int row, int col);
// "<F5>View" at `row`, `col`, in the legend's colours: the form that offers
// a view of the job draws it beside its legend.
void draw_view_key(int row, int col);

}  // namespace tv
