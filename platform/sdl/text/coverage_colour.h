// A text's glyph coverage turned into the pixels a texture of it would hold.
#pragma once

#include <cstdint>

#include "platform/forms/color.h"

namespace zor {

// `w` x `h` coverage bytes (rows `coverage_pitch` apart) as ARGB8888 words (rows `out_pitch`
// bytes apart): over a solid background (-1: none) composed onto it and opaque, else the colour
// under the coverage as alpha, clear where nothing covers.
void colour_coverage(const uint8_t* coverage, int coverage_pitch, int w, int h, Color color,
                     Color background, void* out, int out_pitch);

}  // namespace zor
