// A bounded wait for a state, never for a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zor::testing {

// Whether `done` holds within `limit`, asked every few milliseconds.
inline bool within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace zor::testing
