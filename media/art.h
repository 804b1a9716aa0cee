// Every picture of the game, decoded once per run from the XPM sources compiled in.
#pragma once

#include <array>

#include "platform/forms/picture.h"

namespace zor {

struct Art {
    std::array<PictureRef, 19> kao;  // 17 and 18 stay empty
    std::array<PictureRef, 4> tam;
    PictureRef walker_layout;   // the walkers' layout picture: kao(3)'s pixels
    PictureRef ball_layout;     // the balls' layout picture: tam(1)'s pixels
    PictureRef arrow;           // YA, ya2(0), YA2: white down arrow
    PictureRef arrow_black;     // ya2(1)
    PictureRef title;           // Image1, 295 x 182
    PictureRef title_icon;      // kao(11)'s pixels
    PictureRef highscore_icon;  // tam(1)'s pixels
};

// Decoded on the first call; call it at start-up so that no frame pays for it.
const Art& art();

}  // namespace zor
