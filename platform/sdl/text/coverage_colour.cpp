/*
 * Works out the pixel for all 256 coverage values in advance, so that colouring is one lookup a
 * pixel.
 */
#include "platform/sdl/text/coverage_colour.h"

#include <cstddef>

namespace zor {

CoverageColours::CoverageColours(Color color, Color background) {
    if (background >= 0) {
        const int fg[3] = {red_of(color), green_of(color), blue_of(color)};
        const int bg[3] = {red_of(background), green_of(background), blue_of(background)};
        // Coverage 0 gives exactly the background and 255 the text colour; 127 rounds to nearest:
        // 200 over 100 at 128 gives 150.
        for (int a = 0; a < 256; ++a) {
            uint32_t px = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch)
                px |= static_cast<uint32_t>((fg[ch] * a + bg[ch] * (255 - a) + 127) / 255)
                      << (16 - 8 * ch);
            of_[static_cast<std::size_t>(a)] = px;
        }
    } else {
        const uint32_t rgb = static_cast<uint32_t>(red_of(color)) << 16 |
                             static_cast<uint32_t>(green_of(color)) << 8 |
                             static_cast<uint32_t>(blue_of(color));
        // Entry 0 keeps its initial zero: clear, with no colour left in it.
        for (uint32_t a = 1; a < 256; ++a) of_[a] = a << 24 | rgb;
    }
}

}  // namespace zor
