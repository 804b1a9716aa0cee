/*
 * Turns the ups and downs of pad buttons into step events, with one optional time per button:
 * empty while it is up, otherwise the moment of its next repeat. set fills and clears these times,
 * due emits the repeats and moves the times on, and next_repeat_us finds the earliest one.
 */
#include "platform/forms/pad.h"

namespace zor {
namespace {
bool repeats(PadButton b) {
    return b != PadButton::A && b != PadButton::B;
}
}  // namespace

void PadState::set(PadButton b, bool down, int64_t now_us, std::vector<StepEvent>& out) {
    auto& held = held_[static_cast<size_t>(b)];
    if (!down) {
        held.reset();
        return;
    }
    if (held) return;  // still down: a second source (stick and D-pad) adds nothing
    // INT64_MAX marks a button held without repeats; next_repeat_us skips it.
    held = repeats(b) ? now_us + kRepeatDelayUs : INT64_MAX;
    out.push_back(StepEvent::pad(static_cast<int>(b), false).at(now_us));
}

void PadState::due(int64_t now_us, std::vector<StepEvent>& out) {
    for (size_t i = 0; i < held_.size(); ++i) {
        auto& next = held_[i];
        if (!next || *next > now_us) continue;
        // Stamped with the time it was due, not the later time of the call.
        out.push_back(StepEvent::pad(static_cast<int>(i), true).at(*next));
        *next += kRepeatEveryUs;
        if (*next <= now_us) *next = now_us + kRepeatEveryUs;  // no burst after a stall
    }
}

std::optional<int64_t> PadState::next_repeat_us() const {
    std::optional<int64_t> first;
    for (const auto& next : held_)
        if (next && *next != INT64_MAX && (!first || *next < *first)) first = next;
    return first;
}

}  // namespace zor
