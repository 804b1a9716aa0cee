#include "platform/sdl/text/coverage_colour.h"

#include <array>
#include <cstddef>

namespace zor {

void colour_coverage(const uint8_t* coverage, int coverage_pitch, int w, int h, Color color,
                     Color background, void* out, int out_pitch) {
    std::array<uint32_t, 256> of{};
    if (background >= 0) {
        const int fg[3] = {red_of(color), green_of(color), blue_of(color)};
        const int bg[3] = {red_of(background), green_of(background), blue_of(background)};
        for (int a = 0; a < 256; ++a) {
            uint32_t px = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch)
                px |= static_cast<uint32_t>((fg[ch] * a + bg[ch] * (255 - a) + 127) / 255)
                      << (16 - 8 * ch);
            of[static_cast<std::size_t>(a)] = px;
        }
    } else {
        const uint32_t rgb = static_cast<uint32_t>(red_of(color)) << 16 |
                             static_cast<uint32_t>(green_of(color)) << 8 |
                             static_cast<uint32_t>(blue_of(color));
        for (uint32_t a = 1; a < 256; ++a) of[a] = a << 24 | rgb;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = coverage + static_cast<std::ptrdiff_t>(y) * coverage_pitch;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) +
                                                static_cast<std::ptrdiff_t>(y) * out_pitch);
        for (int x = 0; x < w; ++x) row[x] = of[in[x]];
    }
}

}  // namespace zor
