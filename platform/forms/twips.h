// Layouts and logic speak twips; the screen speaks pixels. The one place the two meet.
#pragma once

#include <cmath>

namespace zor {

constexpr float kTwipsPerPixel = 15;

// A pixel edge at the given scale: floor for a start, ceil for an extent's far side.
inline double px_floor(double twips, int scale) {
    return std::floor(twips * scale / kTwipsPerPixel);
}
inline double px_ceil(double twips, int scale) {
    return std::ceil(twips * scale / kTwipsPerPixel);
}
inline double px_exact(double twips) {
    return twips / kTwipsPerPixel;
}
inline float twips_from_px(double px, int scale = 1) {
    return static_cast<float>(px * kTwipsPerPixel / scale);
}

}  // namespace zor
