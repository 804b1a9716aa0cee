// Uniform single-precision draws in [0, 1) from a 24-bit linear congruential generator:
// every value it yields is exactly representable as a single.
#pragma once

#include <cstdint>

namespace zor {

class RandomSource {
public:
    void seed(uint64_t seed);
    float next();
    uint32_t state() const { return state_; }

private:
    uint32_t state_ = 0x50000;
};

}  // namespace zor
