// What tells the two arena screens apart beyond their layout, whose rows carry the score
// trial's column (arena_screen.h): all else they share.
#pragma once

#include <cstdint>

#include "platform/forms/layout.h"

namespace zor {

struct ArenaTraits {
    const char* name;  // "Form4", "Form6"
    bool versus;       // two players and the tug-of-war; else one player, balls and stage clears
    int players;
    FormLayout window;
    int32_t speed_limit;      // a speed that reaches it falls back
    int32_t speed_fallback;   // to this
    int32_t trial_full_mark;  // the score trial's full mark at load (versus: the quota)
    int32_t balls;            // the score trial's balls at load
};

const ArenaTraits& versus_traits();
const ArenaTraits& score_trial_traits();

}  // namespace zor
