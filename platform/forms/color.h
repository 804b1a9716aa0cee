// Colours are packed as the original packs them: red + 256 * green + 65536 * blue.
#pragma once

#include <cstdint>

namespace zor {

using Color = int32_t;

constexpr Color RGB(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}
constexpr int red_of(Color c) {
    return c & 0xFF;
}
constexpr int green_of(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr int blue_of(Color c) {
    return (c >> 16) & 0xFF;
}

}  // namespace zor
