// The page's own way to the canvas: only the changed rectangles of the window's pixels are put
// on it, and nothing at all when nothing changed, where SDL's would copy and put the whole
// canvas every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms/window_layout.h"

namespace zor {

// A PixelPut for the page's canvas (Module.canvas).
void put_on_canvas(const uint32_t* pixels, int pitch, int w, int h,
                   const std::vector<Rect>& changed);

}  // namespace zor
