// A sheet struck so densely that drawing it as shapes would cost viewers
// more than a picture: past a limit of columns kept, the vector PDF shows
// it as one image of the sheet, as the PDF of images does, so that every
// page draws quickly whatever the stream struck.
#pragma once

#include <cstdint>

#include "preview/pin_lines.h"
#include "preview/raster.h"

namespace tv::preview {

// The most columns a sheet is drawn with as shapes: a page of a dense
// listing keeps about a third of it.
constexpr std::size_t busy_columns = std::size_t{1} << 20;

inline bool is_busy(const PinLines& sheet) { return sheet.columns.size() > busy_columns; }

// Stamps the sheet's lines into `b` (blank, of the sheet's shape) as the
// raster preview stamps the pins of the kind; sizes in exact units.
void stamp_lines(Bitmap& b, const PinLines& sheet, std::int32_t sheet_width, std::int64_t sheet_height,
                 Pins kind = Pins::nine);

}  // namespace tv::preview
