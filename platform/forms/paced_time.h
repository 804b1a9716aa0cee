// The desktop's program time: the real time, less the spans in which the program stood still.
// Timers then run each at its own due time on a clock moved by hand, as in the headless
// driver, so a recorded run replays there to the microsecond.
#pragma once

#include <cstdint>
#include <optional>

namespace zor {

class PacedTime {
public:
    // Every time falls on this grain: the 64 Hz period (15.625 ms) and whole milliseconds do,
    // and a script's `wait` in milliseconds reads such a time back exactly.
    static constexpr int64_t kGrainUs = 125;
    // A timer this late means the program was held up (a machine asleep): it resumes its
    // rhythm instead of catching up on every missed run.
    static constexpr int64_t kStallUs = 250'000;

    // The program time to run to at real time `real_us`, with the program's clock at
    // `clock_us`. While a box waits the program time stands still.
    int64_t target(int64_t real_us, int64_t clock_us, bool box_waits,
                   std::optional<int64_t> next_due_us);
    // The real time at which program time t comes.
    int64_t real_at(int64_t t_us) const { return t_us + offset_us_; }

private:
    int64_t offset_us_ = 0;
};

}  // namespace zor
