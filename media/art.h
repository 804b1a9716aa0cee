// Every picture of the game, decoded once per run from the XPM sources compiled in: the
// title's on their own, so that the first frame waits for no other.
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
    PictureRef highscore_icon;  // tam(1)'s pixels
};

struct TitleArt {
    PictureRef title;       // Image1, 295 x 182
    PictureRef title_icon;  // kao(11)'s pixels
};

// Each decoded on its first call: the title's before the first frame, the rest when a screen
// first needs them (about a millisecond).
const TitleArt& title_art();
const Art& art();

}  // namespace zor
