// A text's glyph coverage turned into the pixels a texture of it would hold.
#pragma once

#include <array>
#include <cstdint>

#include "platform/forms/color.h"

namespace zor {

class CoverageColours {
public:
    // Over a solid background (-1: none) composed onto it and opaque, else the colour under
    // the coverage as alpha, clear where nothing covers.
    CoverageColours(Color color, Color background);
    // `w` coverage bytes as ARGB8888 words.
    void colour(const uint8_t* coverage, int w, uint32_t* out) const {
        for (int x = 0; x < w; ++x) out[x] = of_[coverage[x]];
    }

private:
    std::array<uint32_t, 256> of_{};
};

}  // namespace zor
