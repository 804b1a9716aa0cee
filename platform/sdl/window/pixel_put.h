// How a host that puts the window's pixels on its display itself (the page's canvas) takes
// them: the whole window's 32-bit pixels, bytes R, G, B and one unused, and the rectangles of
// them that changed since the last put.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms/window_layout.h"

namespace zor {

using PixelPut = std::function<void(const uint32_t* pixels, int pitch, int w, int h,
                                    const std::vector<Rect>& changed)>;

}  // namespace zor
