// The desktop's input as its loop reads it, callable without a window: each SDL event
// translated (a pad's first), stamped with when it came, and handed with the time now to the
// core step, which orders it among the timers. Includes no SDL header.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/forms/core_step.h"
#include "platform/forms/step_event.h"

union SDL_Event;

namespace zor {

class SdlGamepads;

class DesktopInput {
public:
    DesktopInput(CoreStep& step, SdlGamepads& pads) : step_(step), pads_(pads) {}

    // Until the window manager has framed the window, where it puts it is not the player's
    // move: the screen keeps its place and goes there once framed.
    void set_framed(bool framed) { framed_ = framed; }
    // Told of each move by hand of a window (not fullscreen) before the step sees it.
    std::function<void(int x, int y)> on_moved_by_hand;

    // One SDL event as it came at at_us on the real clock; false when the step never sees it.
    bool take(const SDL_Event& event, int64_t at_us);
    // An event of the window's own making (its output's new size).
    void add(const StepEvent& event) { events_.push_back(event); }
    // The pad's repeats due by now and everything taken, through one step.
    StepResult step(int64_t now_us);
    // When the step or a held pad direction wants the loop woken; none: only input.
    std::optional<int64_t> wake_us(const StepResult& result) const;

private:
    CoreStep& step_;
    SdlGamepads& pads_;
    bool framed_ = false;
    std::vector<StepEvent> events_;
};

}  // namespace zor
