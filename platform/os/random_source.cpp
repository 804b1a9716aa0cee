#include "platform/os/random_source.h"

namespace zor {

void RandomSource::seed(uint64_t seed) {
    // Mix so that neighbouring seeds (successive clock readings) start far apart.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    state_ = static_cast<uint32_t>(z) & 0xFFFFFFu;
}

float RandomSource::next() {
    state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace zor
