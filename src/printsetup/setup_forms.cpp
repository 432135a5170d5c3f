#include "printsetup/setup_forms.h"

namespace tv {

FontDims setup_font_dims{0, 0, 0, 0, 0};

}  // namespace tv
