/*
 * Holds the two fixed sets of settings that turn the one arena screen class into either the versus
 * match or the score trial. Each is built on its first call and then returned by reference.
 */
#include "arena/arena_traits.h"

#include "module1/screen_names.h"

namespace zor {

const ArenaTraits& versus_traits() {
    static const ArenaTraits t{
        .name = kVersusScreen,
        .versus = true,
        .players = 2,
        .window = {.caption = "対戦モード",
                   .client = {405, 855, 7185, 5145},
                   .back = RGB(255, 224, 192),
                   .close_box = false},
        .speed_limit = 20,
        .speed_fallback = 15,
        .trial_full_mark = 0,
        .balls = 0,
    };
    return t;
}

// The mark starts at 600 and each stage clear raises it by a tenth: 660, then 726.
const ArenaTraits& score_trial_traits() {
    static const ArenaTraits t{
        .name = kScoreTrialScreen,
        .versus = false,
        .players = 1,
        .window = {.caption = "一人でこつこつ",
                   .client = {570, 855, 7200, 5115},
                   .back = RGB(0, 192, 192),
                   .close_box = false},
        .speed_limit = 30,
        .speed_fallback = 25,
        .trial_full_mark = 600,
        .balls = 10,
    };
    return t;
}

}  // namespace zor
