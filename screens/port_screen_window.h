// The window of the port's own screens (the help, its settings): the two stand alike, within
// the largest of the game's screens, with the game's icon.
#pragma once

#include "media/art.h"
#include "platform/forms/layout.h"

namespace zor {

inline PictureRef port_screen_icon() {
    return title_art().title_icon;
}

inline constexpr FormLayout kPortScreenWindow{
    .caption = "", .client = {750, 855, 7200, 5235}, .close_box = false, .icon = port_screen_icon};

}  // namespace zor
