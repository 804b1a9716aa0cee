// A game pad as the program sees it: four directions and two buttons, held directions
// repeating as a held key does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/step_event.h"

namespace zor {

enum class PadButton { Up, Down, Left, Right, A, B };
constexpr int kPadButtons = 6;

class PadState {
public:
    // As a keyboard's autorepeat: the first repeat after a pause, then a steady rate.
    static constexpr int64_t kRepeatDelayUs = 500'000;
    static constexpr int64_t kRepeatEveryUs = 33'333;

    // A button or direction went down or up (from any pad, or the stick passing its dead zone).
    void set(PadButton b, bool down, int64_t now_us, std::vector<StepEvent>& out);
    // The repeats of held directions due by now.
    void due(int64_t now_us, std::vector<StepEvent>& out);
    std::optional<int64_t> next_repeat_us() const;
    bool held(PadButton b) const { return held_[static_cast<size_t>(b)].has_value(); }

private:
    // When each held direction repeats next; A and B never repeat.
    std::array<std::optional<int64_t>, kPadButtons> held_{};
};

}  // namespace zor
