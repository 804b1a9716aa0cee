#include "platform/sdl/window/first_frame_report.h"

#include <iostream>

namespace zor {

void report_first_frame(std::chrono::steady_clock::time_point started) {
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration<double, std::milli>(now - started).count();
    const auto at = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
    std::cerr << "zorubaton: first frame presented " << ms << " ms after start, monotonic "
              << std::fixed << at << " ms\n";
}

}  // namespace zor
