#include "platform/sdl/window/first_frame_report.h"

#include <cstdio>
#include <iostream>

#include "platform/formats/port_messages.h"

namespace zor {

void report_first_frame(std::chrono::steady_clock::time_point started) {
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration<double, std::milli>(now - started).count();
    const auto at = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
    // As the stream wrote them before: the shortest form of the span, the time to the microsecond.
    char since[32], monotonic[32];
    std::snprintf(since, sizeof since, "%g", ms);
    std::snprintf(monotonic, sizeof monotonic, "%f", at);
    std::cerr << "zorubaton: " << message(Message::first_frame_presented, {since, monotonic})
              << "\n";
}

}  // namespace zor
