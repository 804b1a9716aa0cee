// The desktop backend: one window that shows the active form, the real clock and audio.
#pragma once

#include <chrono>
#include <string>

namespace zor {

class Application;

struct WindowOptions {
    int scale = 0;  // 0: the largest that fits the desktop, at most 4
    bool fullscreen = false;
    std::string program_folder;  // where the media files lie
    int quit_after_frames = 0;   // end after presenting that many frames (benchmarks)
    // For benchmarks: one line on stderr when the first frame is presented, timed from
    // `started` (when main() began) and read on the monotonic clock.
    bool report_first_frame = false;
    std::chrono::steady_clock::time_point started{};
};

int run_window(Application& app, const WindowOptions& options);

}  // namespace zor
