// The arena state record: one per screen, living for the whole run. A load resets some
// fields and keeps the others, which a later match on the same screen then starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/os/random_source.h"

namespace zor {

using WalkerInts = std::array<int32_t, 6>;
using PlayerInts = std::array<int32_t, 2>;
using PlayerTexts = std::array<std::string, 2>;

// Every field once, in the dump's order: X(type, name).
#define ZOR_ARENA_STATE_FIELDS(X)                                           \
    X(WalkerInts, walkerDir)  /* -1 left, +1 right */                       \
    X(WalkerInts, walkerStep) /* 0 to 3 walking, 8 to 11 crushed */         \
    X(PlayerInts, ballVx)                                                   \
    X(PlayerInts, ballVy)                                                   \
    X(int32_t, speed)                                                       \
    X(int32_t, lv)                                                          \
    X(int32_t, clearStep)                                                   \
    X(PlayerTexts, command) /* "1" left, "2" right, "3" down, "" nothing */ \
    X(int32_t, chainPlayer)                                                 \
    X(PlayerInts, chainLabelVx)                                             \
    X(PlayerInts, chain)                                                    \
    X(int32_t, chainLabelSpeed)                                             \
    X(int32_t, targetWalker)                                                \
    X(int32_t, pilotPlayer)                                                 \
    X(PlayerInts, bar) /* position, full mark */                            \
    X(int32_t, bannerVy)                                                    \
    X(int32_t, bannerTicks)                                                 \
    X(int32_t, ballsLeft)

struct ArenaState {
#define ZOR_ARENA_STATE_MEMBER(type, field) type field{};
    ZOR_ARENA_STATE_FIELDS(ZOR_ARENA_STATE_MEMBER)
#undef ZOR_ARENA_STATE_MEMBER

    // visit(name, field) for every field, in declaration order.
    template <class Visit>
    void for_each_field(Visit&& visit) const {
#define ZOR_ARENA_STATE_VISIT(type, field) visit(#field, field);
        ZOR_ARENA_STATE_FIELDS(ZOR_ARENA_STATE_VISIT)
#undef ZOR_ARENA_STATE_VISIT
    }
};

struct ArenaRecords {
    ArenaState Form4;
    ArenaState Form6;
    RandomSource random;  // one generator, seeded afresh by each arena's load
};

}  // namespace zor
