/*
 * Reads the steady clock in microseconds and subtracts the reading taken at construction, so each
 * SteadyClock counts from about zero.
 */
#include "platform/os/clock.h"

#include <chrono>

namespace zor {
namespace {
int64_t steady_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyClock::SteadyClock() : start_(steady_us()) {}
int64_t SteadyClock::now_us() const {
    return steady_us() - start_;
}

}  // namespace zor
