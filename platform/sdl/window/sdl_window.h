// The desktop backend: one window that shows the active form, the real clock and audio.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/formats/language.h"

namespace zor {

class Application;
class Host;

struct WindowOptions {
    int scale = 0;  // 0: the remembered one, or the largest that fits the desktop, at most 4
    std::optional<bool> fullscreen;          // none: as the last run left it
    std::string program_folder;              // where the media files lie
    Language language = Language::Japanese;  // of what the port adds to the game
    int quit_after_frames = 0;               // end after presenting that many frames (benchmarks)
    // For benchmarks: one line on stderr when the first frame is presented, timed from
    // `started` (when main() began) and read on the monotonic clock.
    bool report_first_frame = false;
    std::chrono::steady_clock::time_point started{};
    // The arenas' random source starts here instead of at the clock (benchmarks that compare
    // two builds on the same matches).
    std::optional<uint64_t> seed;
    // Where the run is written down as a script of the headless driver; empty: nowhere.
    std::string record_path;
    bool replace_record = false;  // an existing record file is written over, not refused
    // Run once the program has ended, with its state as it stands (a test's final dump).
    std::function<void(Host&)> at_exit;
};

int run_window(Application& app, const WindowOptions& options);

}  // namespace zor
