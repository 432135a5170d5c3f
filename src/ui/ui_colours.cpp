#include "ui/ui_colours.h"

namespace tv {

UiColours ui_colours_of(const Settings& s) {
    return {s.background_color, s.menu_color, s.message_color, s.cursor_color, s.heading_color, s.shadow_color, s.mono};
}

}  // namespace tv
