// The arena state record: one per screen, living for the whole run. A load resets some
// fields and keeps the others, which a later match on the same screen then starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/os/random_source.h"

namespace zor {

struct ArenaState {
    std::array<int32_t, 6> walkerDir{};   // -1 left, +1 right
    std::array<int32_t, 6> walkerStep{};  // 0 to 3 walking, 8 to 11 crushed
    std::array<int32_t, 2> ballVx{};
    std::array<int32_t, 2> ballVy{};
    int32_t speed = 0;
    int32_t lv = 0;
    int32_t clearStep = 0;
    std::array<std::string, 2> command;  // "1" left, "2" right, "3" down, "" nothing
    int32_t chainPlayer = 0;
    std::array<int32_t, 2> chainLabelVx{};
    std::array<int32_t, 2> chain{};
    int32_t chainLabelSpeed = 0;
    int32_t targetWalker = 0;
    int32_t pilotPlayer = 0;
    std::array<int32_t, 2> bar{};  // position, full mark
    int32_t bannerVy = 0;
    int32_t bannerTicks = 0;
    int32_t ballsLeft = 0;
};

struct ArenaRecords {
    ArenaState Form4;
    ArenaState Form6;
    RandomSource random;  // one generator, seeded afresh by each arena's load
};

}  // namespace zor
