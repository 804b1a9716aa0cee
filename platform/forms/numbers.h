// The three numeric conversions the game's arithmetic depends on.
#pragma once

#include <cmath>
#include <cstdint>

namespace zor {

// Real to integer the way the original runtime converts: nearest, halves to even.
inline int32_t round_half_even(double v) {
    return static_cast<int32_t>(std::nearbyint(v));  // default rounding mode is to-nearest-even
}

// Truncation toward zero.
inline double Fix(double v) {
    return std::trunc(v);
}

// A position plus a speed, or an edge sum, is computed in double and kept as a single.
inline float single(double v) {
    return static_cast<float>(v);
}
inline float sum_single(double a, double b) {
    return static_cast<float>(a + b);
}

}  // namespace zor
