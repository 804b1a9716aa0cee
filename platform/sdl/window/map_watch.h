// Bounds the one wait on the window system that has no limit of its own: showing the window
// waits inside SDL until the server says the window is mapped, and a window manager that never
// maps it (gone, stuck, or restarting at that instant) would keep the program there for good,
// deaf to SIGTERM, since SDL turns that signal into an event only its own loop reads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zor {

class MapWatch {
public:
    static constexpr std::chrono::seconds kLimit{10};

    // While it lives, SIGTERM and SIGINT end the program at once (nothing has been shown, so
    // nothing is lost), and past `limit` it ends with one line and status 1.
    explicit MapWatch(std::chrono::milliseconds limit = kLimit);
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

private:
    void watch(std::chrono::milliseconds limit);

    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace zor
