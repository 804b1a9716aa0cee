/*
 * Turns real time into program time by subtracting an offset that is reset while a box waits and
 * grows after a stall.
 */
#include "platform/forms/paced_time.h"

#include <algorithm>

namespace zor {

int64_t PacedTime::target(int64_t real_us, int64_t clock_us, bool box_waits,
                          std::optional<int64_t> next_due_us) {
    if (box_waits) {
        offset_us_ = real_us - clock_us;
        return clock_us;
    }
    int64_t t = real_us - offset_us_;
    // A timer due at 1,000,000 seen at 1,400,000 is 400,000 late, so the offset takes up that gap
    // and the timer runs at its own due time.
    if (next_due_us && t - *next_due_us > kStallUs) {
        offset_us_ += t - *next_due_us;
        t = *next_due_us;
    }
    t -= t % kGrainUs;
    return std::max(t, clock_us);
}

}  // namespace zor
