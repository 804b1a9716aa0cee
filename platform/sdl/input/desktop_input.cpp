/*
 * Queues translated events with their time stamps until step() sorts them, hands them to the core
 * step in one batch and empties the queue. The pads see an SDL event first; what they decline goes
 * through the general translation.
 */
#include "platform/sdl/input/desktop_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "platform/sdl/input/sdl_events.h"
#include "platform/sdl/input/sdl_gamepad.h"

namespace zor {

bool DesktopInput::take(const SDL_Event& event, int64_t at_us) {
    const size_t before = events_.size();
    // A pad event may be taken yet queue nothing, so the queue's growth gives the answer.
    if (pads_.take(event, at_us, events_)) return events_.size() > before;
    StepEvent e;
    if (!step_event_from_sdl(event, e)) return false;
    if (e.kind == StepEvent::Kind::Moved) {
        if (!framed_) return false;
        if (!step_.fullscreen() && on_moved_by_hand) on_moved_by_hand(e.x, e.y);
    }
    events_.push_back(e.at(at_us));
    return true;
}

StepResult DesktopInput::step(int64_t now_us) {
    pads_.state().due(now_us, events_);
    // A held direction's repeat came when it fell due, maybe before keys taken since.
    for (StepEvent& e : events_)
        if (e.at_us < 0) e.at_us = now_us;
    // Stable, so events with equal stamps keep the order they were queued in; a repeat due at 900
    // goes before a key stamped 1000.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const StepEvent& a, const StepEvent& b) { return a.at_us < b.at_us; });
    const StepResult r = step_.step(events_, now_us);
    events_.clear();
    return r;
}

std::optional<int64_t> DesktopInput::wake_us(const StepResult& result) const {
    std::optional<int64_t> wake = result.wake_us;
    if (const auto repeat = pads_.state().next_repeat_us(); repeat && (!wake || *repeat < *wake))
        wake = repeat;
    return wake;
}

}  // namespace zor
