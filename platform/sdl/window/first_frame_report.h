// For the start-up benchmark: one line on stderr when the first frame is presented.
#pragma once

#include <chrono>

namespace zor {

// Timed from `started` (when main() began) and read on the monotonic clock, so a launcher can
// measure from exec, not only from main().
void report_first_frame(std::chrono::steady_clock::time_point started);

}  // namespace zor
