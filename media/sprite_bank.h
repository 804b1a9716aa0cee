// The hidden screen that holds every animation frame: kao(0..18) for the walkers, tam(0..3)
// for the balls. It comes into being on the first lookup and goes when the hub releases it;
// sprites that still show one of its pictures keep showing it.
#pragma once

#include <array>

#include "platform/forms/picture.h"

namespace zor {

class SpriteBank {
public:
    // The slot's picture (empty for kao(17), kao(18)); creates the bank when it is absent.
    const PictureRef& kao(int n);
    const PictureRef& tam(int n);
    // Unload: the bank is absent until the next lookup.
    void unload();
    bool loaded() const { return loaded_; }

private:
    void ensure_loaded();

    bool loaded_ = false;
    std::array<PictureRef, 19> kao_;
    std::array<PictureRef, 4> tam_;
};

}  // namespace zor
